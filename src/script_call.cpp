// Calling a Lua function that a file names.

#include "ScriptConsole.hpp"
#include "script.hpp"

bool callGlobalFunction(const String& name, const String& argument) {
    lua_State* L = script()->state;
    const int top = lua_gettop(L);
    lua_pushlstring(L, name.data(), name.size());
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (!lua_isfunction(L, -1)) {
        console()->write("attempt to call global '" + name + "' (a " + luaL_typename(L, -1) + " value)");
        lua_settop(L, top);
        return false;
    }
    lua_pushlstring(L, argument.data(), argument.size());
    const bool ran = lua_pcall(L, 1, 0, 0) == 0;
    if (!ran) console()->write(popLuaError(L));
    lua_settop(L, top);
    return ran;
}
