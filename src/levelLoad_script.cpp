// level.load(path): the Lua face of the level loader.

#include <lua.hpp>

#include "MacOs.hpp"
#include "level.hpp"
#include "levelLoadProgressive.hpp"

int luaLoad(lua_State* L) {
    size_t length = 0;
    const char* text = lua_gettop(L) >= 1 ? lua_tolstring(L, 1, &length) : nullptr;
    const Path path(text ? String(std::string(text, length)) : String());
    lua_settop(L, 0);
    if (level && !level->load(path)) os()->error("Error: could not load level '" + path.getRelative() + "'");
    return 0;
}
