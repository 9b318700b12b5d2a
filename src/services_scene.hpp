#pragma once

// Stand-ins for the scene-model services that the engine shell and the script
// console call, with their final names and the least behaviour: a camera that
// applies the head-mounted display's projection and pose of its eye but does
// not move, empty Lua tables and no animation or physics. The scene-model
// component replaces this file pair.

#include "HelperLibString.hpp"
#include "Types.hpp"

// A mesh of a level; only its transform and name are kept here.
class Object {
public:
    FloatVector3d pos;
    FloatVector3d rot;
    FloatVector3d scale{1, 1, 1};
    String name;
};

// The viewpoint of a level.
class Camera {
public:
    int eye = 0;  // eye being drawn: 0 left, 1 right
    float speed = 1;
    DoubleVector3d pos;
    DoubleVector3d rot;  // degrees: x pitch, y yaw
    bool fly = false;
    bool freeze = false;
    float fov = 90;  // vertical, degrees
    bool orthographic = false;
    float near = 1;  // clip distances
    float far = 1000;
    String name;

    // Loads the projection of the camera's eye (riftProjection) and returns
    // to an identity model-view matrix.
    void adjust();
    // Loads the view from the camera's position and yaw and the head pose of
    // its eye (EyeRenderPose).
    void transform();
    // The per-frame movement from keys and mouse; the stand-in stays put.
    void move();
};

class SceneGraph {
public:
    // Registers the Lua table sceneGraph; always true.
    static bool scriptInit();
};

class Animation {
public:
    // Registers the Lua table animation; always true.
    static bool scriptInit();
    // One animation step of the current level.
    static void perframe();
};

class MaterialControl {
public:
    // Registers the Lua table material; always true.
    static bool scriptInit();
};

class Physics {
public:
    static bool init();      // always true
    static void perframe();  // does nothing
};
