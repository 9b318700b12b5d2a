#pragma once

// Clicking a mesh of the current level from a script: while engine.picker.on
// is true and engine.picker.draw is "nonstatic", a press of the left button
// casts a ray from engine.picker.pos through the camera and calls the script
// function of the nearest visible nonstatic or transparent mesh it hits with
// "mouseLDown". The frame runs it before the camera moves and anything is
// drawn.

#include "Types.hpp"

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

// The nearest hit of one picking ray: the mesh (null for none) and its
// distance from the camera.
struct PickedMesh {
    Object* mesh = nullptr;
    float distance = 0;
};

// Picks once for this frame's click (or release, which tests but calls
// nothing); no result.
void doPicking();

// The test itself, under the current level's camera: the window point is
// (x, y) in GL window pixels, y upward. Nothing is called. Without the box
// pretest every visible candidate's triangles are tested (the benchmark's
// baseline); the result is the same.
PickedMesh pickMesh(float x, float y, bool boxPretest = true);
