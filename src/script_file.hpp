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

// Makes require's search for Lua files (the second of package.loaders) read a compiled file as
// runScriptFile does: Lua's own takes its "KXS1" header for source. It searches package.path as
// Lua's does, relative to the process's working folder, and passes a pipe by.
void useCompiledScriptsInRequire(lua_State* L);
