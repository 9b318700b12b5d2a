#pragma once

// A point or spot light of a level. The renderer makes an OpenGL light of its
// position and colour; the lightmap baker reads the rest.

#include <iosfwd>

#include "HelperLibString.hpp"
#include "Types.hpp"

class Object;
class SceneGraphNode;

class Light {
public:
    int depth = 0;  // scene-graph depth, set by the level save
    SceneGraphNode* node = nullptr;
    bool spot = false;  // spot light (record kind 2) rather than point light (1)
    int flags = 0;      // the flags word of the record it was read from
    float intensity = 1;
    float umbra = 1;
    bool shadow = true;
    int shadowQuality = 3;  // not stored in the level file
    FloatVector3d pos;      // sent with w = 1
    FloatVector3d color{1, 1, 1};
    FloatVector3d rot;  // degrees
    // Only the scene graph's drawing reads it, and nothing sets it: elements
    // hung under a light are drawn at scale zero.
    FloatVector3d scale;
    float cone = 60;
    float spread = 2;
    float falloffStart = 0;
    float falloffStop = 100;
    String name;
    // The editor's visibility of the light; not bound to Lua.
    bool shown = true;

    // The light's object record: a temporary mesh of kind 1 (2 for a spot)
    // whose fields carry the light's values (the scale is the falloff range
    // and the cone, the one vertex the colour, intensity, umbra, shadow and
    // spread). Neither the shadow quality nor the flags are stored.
    void getObj(Object& record) const;
    int write(std::ostream* out) const;
    int size() const;

    // Distance from the current level's current camera.
    float distance();
};
