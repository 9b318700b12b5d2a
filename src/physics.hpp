#pragma once

// The physics service: the gravity a walking camera falls by and the Lua
// table physics with its ray trace. The level's collide list, not this
// service, names the meshes that take part in collision, so the per-frame
// hook and the registration of meshes do nothing.

#include "HelperLibString.hpp"
#include "Types.hpp"

class Object;
struct lua_State;

class Physics {
public:
    FloatVector3d gravity{0, -10, 0};  // times 0.05 x frame time, added to a walking camera's movement
    String collide = "slide";          // a setting for scripts; nothing reads it

    // Publishes the Lua table physics; always 1.
    int init();
    // Does nothing; the frame calls it after the animation step.
    void perframe();
    // A mesh entered the first or left the last of the collide and physics
    // lists; both do nothing and give 1.
    int registerObject(Object* mesh);
    int removeObject(Object* mesh);
    int scriptInit();  // 1
};

extern Physics physics;

// Lua physics.trace(from, velocity, radius), each a table {x, y, z}: where an
// ellipsoid of those radii, swept from from by velocity through the current
// level's collision meshes, ends, as a new table {x, y, z}.
int luaTrace(lua_State* L);
