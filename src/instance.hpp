#pragma once

// A second drawing of a mesh of the level with its own position, rotation or
// scale. The instance owns no geometry: around each drawing of the copy it
// writes its override values into the linked mesh's transform and puts the
// mesh's own values back afterwards.

#include <vector>

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "Types.hpp"

#include "ObjectAddress.hpp"
class LuaType;
class SceneGraphNode;

// One replaced transform member of the linked mesh.
class Override {
public:
    FloatVector3d value;                              // drawn in place of the mesh's own
    FloatVector3d saved;                              // the mesh's own, between pre and post
    float* targets[3] = {nullptr, nullptr, nullptr};  // x, y and z of the mesh member
    bool enabled = false;
    // The Lua bindings of value (the subtable) and enabled, in the instance's
    // table; they go with the override.
    LuaType* luaValue = nullptr;
    LuaType* luaEnabled = nullptr;

    Override() = default;
    // Whatever still binds value or enabled lets go of them: the instance's
    // table may outlive the instance (a level whose tables stay those of the
    // next level), and its records were then never dropped.
    ~Override();
    Override(const Override&) = delete;
    Override& operator=(const Override&) = delete;
};

class Instance {
public:
    // "pos", "rot" and "scale" once linked; owned. Key order is the order the
    // overrides apply in.
    Map<String, Override*> overrides;
    LuaType* luaTable = nullptr;  // the instance's obj entry, set by its publication
    String name;
    HeldAddress target;  // {mesh, the linked mesh} once linked; set by link only, which indexes it
    SceneGraphNode* node = nullptr;

    Instance() = default;
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // Links to the current level's mesh of that name with three fresh, disabled
    // overrides published in the instance's table; a name the level does not
    // hold is reported and changes nothing.
    void link(String objectName);
    // Applies the enabled overrides, keeping the mesh's own values.
    void pre();
    // Puts the mesh's own values back where pre replaced them.
    void post();
    // Forgets the linked mesh, which is going: the overrides go with their
    // Lua bindings, and the instance draws nothing until linked again.
    void unlink();
    // Drops the instance's Lua bindings from the script host, so that a Lua
    // table that outlives the instance reaches nothing.
    void dropLuaTable();

    // The instances linked to the mesh at mesh now, found without walking a
    // level's instances: a mesh's removal asks it for each mesh that goes.
    static std::vector<Instance*> linkedTo(const void* mesh);

private:
    // Forgets the target and takes the instance out of its mesh's index entry.
    void leaveTarget();
};
