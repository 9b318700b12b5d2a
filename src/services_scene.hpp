#pragma once

// Stand-ins for the scene-model services that are not built yet, with their
// final names and the least behaviour: a camera that does not move, the data
// of the inverse-kinematics nodes and curves that the scene graph places, an
// empty keyframe channel, empty Lua tables and no animation or physics. Each
// goes when its component is built.

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "Types.hpp"

class SceneGraphNode;

// A keyframe channel of a mesh, null or inverse-kinematics node.
class ObjectAnimation {};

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
