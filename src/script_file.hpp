// Running a script file, the one way every caller runs one: a "KXS1" compiled file by the
// chunk after its 260-byte header, named by the file's relative text; any other file through
// luaL_loadfile (Lua source or luac output).
#pragma once

#include <lua.hpp>

#include "os.h"
#include "script_call.hpp"

struct ScriptFileOutcome : LuaOutcome {
    bool compiled = false;  // the file is a "KXS1" compiled file
};

// Loads and calls the file in L. A compiled file that ends inside its header fails to load
// with "<relative text>: compiled script shorter than its 260-byte header".
ScriptFileOutcome runScriptFile(lua_State* L, const Path& file);

// Makes require's search for Lua files (the second of package.loaders) and loadfile read a
// compiled file as runScriptFile does: Lua's own take its "KXS1" header for source. Both take
// paths as Lua's do, relative to the process's working folder; require passes a pipe by.
void useCompiledScriptsInRequireAndLoadfile(lua_State* L);
