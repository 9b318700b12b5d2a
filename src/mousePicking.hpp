#pragma once

// Clicking a mesh of the current level from a script: while engine.picker.on
// is true and engine.picker.draw is "nonstatic", a press of the left button
// casts a ray from engine.picker.pos through the camera and calls the script
// function of the nearest visible nonstatic or transparent mesh it hits with
// "mouseLDown". The frame runs it before the camera moves and anything is
// drawn.

#include <functional>

#include "Types.hpp"

#include "Containers.hpp"

class Camera;
class Object;

// A camera's projection, view and viewport as picking reads them; making it
// leaves the matrices as they were and the camera's viewport set.
struct CameraView {
    double projection[16];
    double view[16];
    int viewport[4];
};
CameraView cameraView(Camera& camera);

// The line under one window point (GL window pixels, y upward): the points
// gluUnProject gives at depths 0 and 1 under a model-view and the camera's
// projection and viewport, held in single precision.
struct PickLine {
    FloatVector3d near;
    FloatVector3d far;
    FloatVector3d direction() const { return far - near; }
    FloatVector3d unitDirection() const;
};
PickLine unprojectLine(float x, float y, const double modelview[16], const CameraView& seen);
// The mesh's own placement T(pos) Rz Ry Rx S, which takes its local vertices
// to its parent's frame: the world for a top-level mesh.
Matrix4d4d placement(const Object& mesh);
// The line in the mesh's local space: unprojected under the view times its
// placement.
PickLine localLine(float x, float y, const CameraView& seen, const Matrix4d4d& meshPlacement);

// The nearest hit of one picking ray: the mesh (null for none) and its
// distance from the camera.
struct PickedMesh {
    Object* mesh = nullptr;
    float distance = 0;
    int triangle = -1;  // the hit triangle of the mesh
};

// The nearest front-facing hit of the line under the window point among the
// candidates, in list order: every complete triangle (three consecutive
// vertices, whatever the primitive markers say) is tested in the mesh's local
// space; a hit counts at its distance d from the eye when above < d < below
// and strictly nearer than the best so far (ties keep the first), and only
// when the triangle faces the line (its first vertex's normal against it), so
// back faces never hide what lies behind them. place gives the matrix that
// takes a mesh's local vertices to the world.
PickedMesh nearestMeshHit(const Array<Object*>& candidates, float x, float y, const CameraView& seen,
                          const FloatVector3d& eye, float above, float below,
                          const std::function<Matrix4d4d(const Object&)>& place = placement);

// Picks once for this frame's click (or release, which tests but calls
// nothing); no result.
void doPicking();

// The test itself, under the current level's camera: the window point is
// (x, y) in GL window pixels, y upward. A mesh is tested where it is drawn:
// under its ancestors' transforms while the scene graph draws
// (engine.sceneGraph). Nothing is called. Without the box
// pretest every visible candidate's triangles are tested (the benchmark's
// baseline); the result is the same.
PickedMesh pickMesh(float x, float y, bool boxPretest = true);
