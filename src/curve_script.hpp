// The Lua face of curves: the method getPos of a curve's obj entry.
#pragma once

struct lua_State;

// curve:getPos(x): the table {x, y, z} of the world position at the fraction x
// of the path's length; nothing after a console line on a bad call.
int luaGetCurvePos(lua_State* L);
