#pragma once

// Small meshes for the editor's geometry tests, as the editor keeps them: a
// flat triangle list in one run (3 on the first vertex, 1 on the last), each
// triangle with corner records of its own. Every record carries a normal and
// coordinates that tell it apart, so that a copy can be told from a new one.

#include <initializer_list>

#include "objects.hpp"

namespace meshfixture {

// Appends triangle (a, b, c); its records' uv name the triangle and corner.
inline void addTriangle(Object& mesh, FloatVector3d a, FloatVector3d b, FloatVector3d c) {
    const int p = mesh.verticesInUse() / 3;
    int corner = 0;
    for (const FloatVector3d& at : {a, b, c}) {
        Vertex v;
        v.pos = at;
        v.normal = FloatVector3d(0, 0, 1);
        v.uv = FloatVector2d(static_cast<float>(p), static_cast<float>(corner++));
        v.layerUv[0] = v.uv;
        mesh.addVertex(v);
    }
    mesh.setVertexCount(static_cast<int>(mesh.vertices.size()));
}

inline void markRun(Object& mesh) {
    for (Vertex& v : mesh.vertices) v.marker = 0;
    if (mesh.vertices.empty()) return;
    mesh.vertices.front().marker = 3;
    mesh.vertices.back().marker = 1;
}

// The closed cube from (-1, -1, -1) to (1, 1, 1): 12 triangles, two per face
// (a, b, c) and (a, c, d), the face's second triangle sharing the diagonal.
inline void cube(Object& mesh) {
    const FloatVector3d corner[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                     {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    for (const int* f : faces) {
        addTriangle(mesh, corner[f[0]], corner[f[1]], corner[f[2]]);
        addTriangle(mesh, corner[f[0]], corner[f[2]], corner[f[3]]);
    }
    markRun(mesh);
}

// A row of n separate triangles along x, triangle p at x = 2p.
inline void row(Object& mesh, int n) {
    for (int p = 0; p < n; ++p) {
        const float x = 2.0f * p;
        addTriangle(mesh, {x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0});
    }
    markRun(mesh);
}

}  // namespace meshfixture
