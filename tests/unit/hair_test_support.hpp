#pragma once

// Meshes to grow hair on: triangles appended as lists of their own.

#include "objects.hpp"

namespace hairtest {

// Appends the triangle a, b, c with one normal at every corner and the uvs
// (0, 0), (1, 0), (0, 1); the mesh's vertex count follows.
inline void addTriangle(Object& mesh, FloatVector3d a, FloatVector3d b, FloatVector3d c, FloatVector3d normal) {
    const FloatVector3d corners[3] = {a, b, c};
    const FloatVector2d uvs[3] = {FloatVector2d(0, 0), FloatVector2d(1, 0), FloatVector2d(0, 1)};
    const int markers[3] = {3, 0, 1};
    for (int k = 0; k < 3; ++k) {
        Vertex vertex;
        vertex.pos = corners[k];
        vertex.normal = normal;
        vertex.uv = uvs[k];
        vertex.marker = markers[k];
        mesh.addVertex(vertex);
    }
    mesh.setVertexCount(mesh.getVertexCount() + 3);
}

}  // namespace hairtest
