#pragma once

// Meshes whose material reflects (the level's reflective list), drawn as
// horizontal mirrors. With engine.reflect "best" each gets its own image of
// the level mirrored about its height, rendered into a 512 x 512 texture
// before the level is drawn, and is then drawn over the scene through
// "shaders/reflect.fp" and "shaders/reflect_hardware.vp" with its diffuse
// texture (unit 0), that image (unit 1) and its lightmap (unit 2); "bad"
// draws them with the diffuse texture and lightmap alone. A mirror texture
// belongs to a position in the list, not to a mesh.

#include "gl.hpp"

#include "Containers.hpp"

extern int reflectTexX, reflectTexY;
// Mirror texture i serves the i-th mesh of the list; made on demand, never freed.
extern Array<GLuint> glReflectTextures;
// Program indices; -1 none.
extern int reflectFragmentShader, reflectVertexShader;

// Loads the program pair when assembly fragment programs exist; true.
bool reflectiveObjectsInit();
// The mirror image of every mesh of the list, in list order.
void drawReflectiveObjectsReflect();
// The meshes with their mirror images; each one's reflectivity alpha becomes 1.
void drawReflectiveObjectsBest();
// The meshes with their diffuse texture and lightmap, blended, without programs.
void drawReflectiveObjectsBad();
// Eye-linear texture generation on the active unit (see mirrorRender.hpp).
void config_projective_passR();
