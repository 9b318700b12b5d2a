#pragma once

// The viewpoint of a level. Before each eye is drawn the level's current
// camera loads the projection and the view: the camera gives its position and
// its yaw (rot.y), the tracked head pose of that eye (EyeRenderPose) gives the
// head's own orientation and position, so pitch and roll come from the head
// alone. Once a frame the camera turns and moves from the keys, the mouse and
// the frame time: a flying camera freely, a walking one under gravity by a
// collide-and-slide of its ellipsoid against the level's collision meshes.

#include <ostream>

#include "HelperLibString.hpp"
#include "HmdPose.hpp"
#include "Types.hpp"
#include "collision.hpp"

class Camera {
public:
    TCollisionPacket packet;        // the state of the last sweep
    DoubleVector3d scale{1, 8, 1};  // radii of the collision ellipsoid
    int eye = 0;                    // the eye being drawn, 0 or 1
    float speed = 1;
    DoubleVector3d pos;
    DoubleVector3d rot;  // degrees: x pitch, y yaw
    bool fly = false;
    bool freeze = false;         // keys and mouse neither turn nor move it
    bool freezeFrustum = false;  // the renderer keeps the frustum it stored
    float fov = 90;              // vertical degrees; the width of an orthographic view
    bool orthographic = false;
    // An orthographic view around the camera (-fov to fov) instead of from 0
    // to fov; the editor's views set it. Only with widescreen on.
    bool orthographicCentered = false;
    float near = 1;
    float far = 1000;
    bool limitXOn = false;  // clamp the pitch
    float limitXMax = 360;
    float limitXMin = 0;
    DoubleVector3d velocity;  // the audio listener's velocity; nothing moves it
    String name;

    // The projection of the current eye on an identity projection matrix, then
    // an identity model-view matrix.
    void adjust();
    // The same projection multiplied onto the current matrix.
    void projectionMatrix();
    // The view of the current eye in place of the current matrix.
    void transform();
    // That view, row by row, without GL.
    ovrMatrix4f view() const;
    // The camera's rotation about z, y, then x onto the current matrix.
    void reverseTransformRot();
    // Its translation, then the same rotations.
    void reverseTransform();
    // The part of the window the picture covers, (left, right, bottom, top) in
    // pixels: the widescreen ratio leaves bars at the sides or at top and bottom.
    Box2d getViewport();
    // Hooks that do nothing.
    void draw() {}
    void viewport() {}
    // The record of a camera read from a level file (its position and
    // rotation) at depth, which the level save sets; returns 1. size() is
    // its byte length.
    int write(std::ostream* out) const;
    int size() const;
    int depth = 0;

    // One frame of turning and moving from the keys, the mouse and the frame
    // time; a walking camera falls by this frame's gravity alone.
    void move();
    // The world position reached from position when moving by velocity, the
    // camera's scale being the ellipsoid. A sweep that gives no finite result
    // leaves the position where it was.
    DoubleVector3d GetPosition(DoubleVector3d position, DoubleVector3d velocity);
    // The collide-and-slide in the space divided by the radii: at most three
    // passes against the current level's collision meshes.
    DoubleVector3d collideWithWorld(DoubleVector3d position, DoubleVector3d velocity);
};

// Without a head-mounted device, the field of view of either eye of a camera: its vertical fov (90 degrees
// when it is not between 0 and 180) at the window's aspect, as far to each side of the middle.
ovrFovPort deviceFreeFov(const Camera& camera, int windowWidth, int windowHeight);

// The head pose in the world of the current level's current camera: turned
// by the camera's yaw, its position scaled by engine.rift.scale and put at the
// camera's position (raised by engine.rift.extraHeight).
OVR::Posef VirtualWorldTransformfromRealPose(const OVR::Posef& pose);
// The view matrix, row by row, of a tracked head pose: the eye at its world
// pose, looking right-handed along the pose's -z with its +y up.
ovrMatrix4f CalculateViewFromPose(const OVR::Posef& pose);
