#include "script_file.hpp"

#include <cstdio>
#include <string>

#include "MacOs.hpp"
#include "script_kxs.hpp"

namespace {

// What a compiled file that ends inside its header fails to load with.
std::string shortCompiledScript(const std::string& name) {
    return name + ": compiled script shorter than its 260-byte header";
}

// The file a package.path template names for the module, its dots made folder separators.
std::string templateFile(const std::string& pattern, const std::string& module) {
    std::string file;
    for (char c : pattern) {
        if (c == '?')
            file += module;
        else
            file += c;
    }
    return file;
}

// Pushes the chunk of the file: its compiled chunk, or what luaL_loadfile makes of it. Returns
// Lua's load status, with the message pushed instead on failure.
int loadModuleFile(lua_State* L, std::FILE* in, const std::string& file) {
    std::string chunk;
    const KxsRead kind = readCompiledScript(in, chunk);
    std::fclose(in);
    if (kind == KxsRead::notCompiled) return luaL_loadfile(L, file.c_str());
    if (kind == KxsRead::truncated) {
        lua_pushstring(L, shortCompiledScript(file).c_str());
        return LUA_ERRFILE;
    }
    return luaL_loadbuffer(L, chunk.data(), chunk.size(), ("@" + file).c_str());
}

// package.loaders[2]: the module's loader, or the list of files tried; its environment is the
// package table, as for Lua's own searcher.
int requireFileSearcher(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    lua_getfield(L, LUA_ENVIRONINDEX, "path");
    const char* path = lua_tostring(L, -1);
    if (!path) luaL_error(L, "'package.path' must be a string");
    std::string module = name;
    for (char& c : module)
        if (c == '.') c = '/';
    const std::string templates = path;
    std::string tried;
    for (size_t start = 0; start <= templates.size();) {
        size_t end = templates.find(';', start);
        if (end == std::string::npos) end = templates.size();
        if (end > start) {
            const std::string file = templateFile(templates.substr(start, end - start), module);
            if (std::FILE* in = openToRead(file)) {
                if (loadModuleFile(L, in, file) != 0)
                    luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, file.c_str(),
                               lua_tostring(L, -1));
                return 1;
            }
            tried += "\n\tno file '" + file + "'";
        }
        start = end + 1;
    }
    lua_pushstring(L, tried.c_str());
    return 1;
}

// loadfile([name]): as Lua's, but a compiled file gives its chunk. Without a name it reads
// standard input, as Lua's does.
int loadfileReadingCompiled(lua_State* L) {
    const char* name = luaL_optstring(L, 1, nullptr);
    int status;
    if (!name)
        status = luaL_loadfile(L, nullptr);
    else if (std::FILE* in = openToRead(name))
        status = loadModuleFile(L, in, name);
    else
        status = luaL_loadfile(L, name);  // Lua's own "cannot open" message
    if (status == 0) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

}  // namespace

ScriptFileOutcome runScriptFile(lua_State* L, const Path& file) {
    String absolute = file.getAbsolute();
    String relative = file.getRelative();
    ScriptFileOutcome outcome;
    if (isPipe(absolute)) {
        outcome.failure = LuaOutcome::loading;
        outcome.error = "cannot open " + relative + " (a pipe, not a file)";
        return outcome;
    }
    std::string chunk;
    KxsRead kind = KxsRead::notCompiled;
    if (FILE* in = std::fopen(absolute.c_str(), "rb")) {
        kind = readCompiledScript(in, chunk);
        std::fclose(in);
    }

    outcome.compiled = kind != KxsRead::notCompiled;
    if (kind == KxsRead::truncated) {
        outcome.failure = LuaOutcome::loading;
        outcome.error = shortCompiledScript(relative);
        return outcome;
    }
    LuaOutcome ran = kind == KxsRead::compiled ? protectedRun(L, chunk.data(), chunk.size(), relative.c_str())
                                               : protectedRunFile(L, absolute.c_str());
    static_cast<LuaOutcome&>(outcome) = ran;
    return outcome;
}

void useCompiledScriptsInRequireAndLoadfile(lua_State* L) {
    lua_register(L, "loadfile", loadfileReadingCompiled);
    lua_getglobal(L, "package");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_getfield(L, -1, "loaders");
    if (lua_istable(L, -1)) {
        lua_pushcfunction(L, requireFileSearcher);
        lua_pushvalue(L, -3);
        lua_setfenv(L, -2);
        lua_rawseti(L, -2, 2);
    }
    lua_pop(L, 2);
}
