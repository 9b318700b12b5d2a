#pragma once

// Stand-ins for the scene-model services that are not built yet, with their
// final names and the least behaviour: a camera that applies the
// head-mounted display's projection and pose of its eye but does not move,
// the data of the curves that the scene graph places, the fields of a
// material that the mesh update follows, empty Lua tables and no animation
// or physics. Each goes when its component is built.

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "Types.hpp"
#include "UvTransform.hpp"

class Object;
class SceneGraphNode;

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

// A polyline path placed by its node.
class Curve {
public:
    SceneGraphNode* node = nullptr;
    FloatVector3d position, rotation, scale;
    String name;
};

class Animation {
public:
    // Registers the Lua table animation; always true.
    static bool scriptInit();
    // One animation step of the current level.
    static void perframe();
};

// The surface of a level's meshes, as far as the mesh update reads it.
class Material {
public:
    Array<Object*> users;  // the meshes that use it; not owned
    UvTransform uvLightmap;
    UvTransform uvLayers[7];
    bool changed = false;  // something the meshes' display lists depend on changed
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
    // A mesh entered the first or left the last of the collide and physics
    // lists; both do nothing and give 1.
    int registerObject(Object*) { return 1; }
    int removeObject(Object*) { return 1; }
};

extern Physics physics;
