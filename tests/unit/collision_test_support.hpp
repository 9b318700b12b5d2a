#pragma once

// Collision meshes for the camera's sweep: one triangle each, owned by the
// level and listed in its collide list.

#include "camera.hpp"
#include "level.hpp"
#include "objects.hpp"

namespace collisiontest {

inline Object* addTriangle(Level& scene, FloatVector3d a, FloatVector3d b, FloatVector3d c) {
    Object* mesh = new Object;
    for (const FloatVector3d& corner : {a, b, c}) {
        Vertex v;
        v.pos = corner;
        mesh->addVertex(v);
    }
    mesh->setVertexCount(3);
    scene.objects.push_back(mesh);
    scene.collideObjects.push_back(mesh);
    return mesh;
}

// A large horizontal triangle facing up.
inline Object* addFloor(Level& scene, float y) {
    return addTriangle(scene, {-100, y, 100}, {100, y, 100}, {0, y, -100});
}

}  // namespace collisiontest
