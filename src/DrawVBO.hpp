#pragma once

// The "vbo" mesh path: each mesh's vertices in a vertex buffer (static meshes
// filled once and again after their built flag was cleared, nonstatic ones
// when changed), drawn with the material, light and program state of the
// other paths, culled and ordered like "modern". The buffer is one of the
// mesh's GL objects (meshGl), which go with the mesh.

class Object;

// Buffer fills since start (tests count them).
extern unsigned long vboFills;

void buildVBOs();
// Leaves the vertex, normal and texture-coordinate arrays disabled.
void drawVBOs();
// The name of a mesh's buffer; 0 for none.
unsigned int vertexBufferOf(const Object* mesh);
// Binds buffer and points the vertex, normal and texture-coordinate arrays (units 0 and 1) into it,
// as this path lays its buffers out: per vertex the position, normal, layer uv 0 and base uv, ten
// floats. Leaves the buffer bound and unit 1 the active client texture unit.
void pointArraysInto(unsigned int buffer);
