// level.load(path): the Lua face of the level loader.

#include <lua.hpp>

#include "MacOs.hpp"
#include "level.hpp"
#include "levelLoadProgressive.hpp"
#include "script.hpp"

int luaLoad(lua_State* L) {
    // A string, or a number as its text; anything else raises Lua's argument error.
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    const String given(std::string(text, length));
    lua_settop(L, 0);
    // A load publishes elements and images and runs the game's create calls: not in the middle of
    // the engine's work, which a script that work runs would have it do.
    if (refusedDuringEngineWork([] { return String("level.load error, a level can not be loaded"); })) return 0;
    // The alert says what was wrong, as the main log does; the level is as it was.
    Level* into = level;
    if (into && !into->load(Path(given)))
        os()->error("Error: could not load level '" + given + "'" +
                    (into->loadFailure.empty() ? String() : ": " + into->loadFailure));
    return 0;
}
