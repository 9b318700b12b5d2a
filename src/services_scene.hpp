#pragma once

// Stand-ins for the scene-model services that are not built yet, with their
// final names and the least behaviour: a camera that applies the
// head-mounted display's projection and pose of its eye but does not move,
// the data of the inverse-kinematics nodes that the scene graph
// places, an empty keyframe channel, empty Lua tables and no animation or
// physics. Each goes when its component is built.

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "Types.hpp"

class SceneGraphNode;

// A keyframe channel of a mesh, null or inverse-kinematics node.
class ObjectAnimation {};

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

class IkJoint;

// The head of a jointed chain: the scene graph places an effector at the end
// of its root's joints.
class IkRoot {
public:
    SceneGraphNode* node = nullptr;
    String name;
    bool visible = false;
    Array<IkJoint*> joints;  // first joint first; not owned
    FloatVector3d pos, rot, scale;
    bool useBase = false;
    FloatVector3d basePos, baseRot, baseScale;
};

// One bone of a chain, length units along its local x axis.
class IkJoint {
public:
    SceneGraphNode* node = nullptr;
    String name;
    bool visible = false;
    FloatVector3d pos, rot, scale;
    bool useBase = false;
    FloatVector3d basePos, baseRot, baseScale;
    IkRoot* root = nullptr;
    float length = 0;
};

// The goal of a chain.
class IkEffector {
public:
    SceneGraphNode* node = nullptr;
    String name;
    bool visible = false;
    FloatVector3d pos, rot, scale;
    IkRoot* root = nullptr;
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
