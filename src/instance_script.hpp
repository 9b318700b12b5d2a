// The Lua face of instances: the method link of an instance's obj entry.
#pragma once

struct lua_State;

// instance:link(meshName): links the instance named by the first argument's
// field "name" to the current level's mesh of that name.
int luaInstanceLink(lua_State* L);
