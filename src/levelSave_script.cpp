// level.save(path, references): the Lua face of the level save.

#include <lua.hpp>

#include "MacOs.hpp"
#include "ScriptConsole.hpp"
#include "level.hpp"
#include "levelSave.hpp"
#include "script.hpp"

int luaSave(lua_State* L) {
    if (lua_gettop(L) != 2) {
        lua_settop(L, 0);
        console()->write("level.save error, needs two arguments");
        return 0;
    }
    size_t length = 0;
    const char* text = lua_type(L, 1) == LUA_TSTRING ? lua_tolstring(L, 1, &length) : nullptr;
    const String name = text ? String(std::string(text, length)) : String();
    const bool references = lua_toboolean(L, 2);
    lua_settop(L, 0);
    // Called from the progress of a load into the level, it would write the
    // records not read yet as empty ones, a file that does not load.
    if (level && level->fileReads > 0) {
        console()->write("level.save error, a level can not be saved while a level file is read into it");
        return 0;
    }
    // Its image files get entries of image, which a script that the engine's work runs may not make.
    if (refusedDuringEngineWork([] { return String("level.save error, a level can not be saved"); })) return 0;
    if (level && !level->save(Path(name), references)) os()->error("Error: could not save level '" + name + "'");
    return 0;
}
