#include "os_script.hpp"

#include <sys/utsname.h>

#include <cstdlib>

#include "Log.hpp"
#include "PlatformName.hpp"
#include "ScriptConsole.hpp"
#include "os.h"
#include "script.hpp"
#include "startup.hpp"

String osName = platformName;
String osVersion;

String systemVersionText() {
    struct utsname name;
    if (uname(&name) != 0) return String();
    return String(name.release);
}

namespace {

// The one string argument of the path functions, or false after the console
// message. The path is always relative to the resource folder.
bool pathArgument(lua_State* L, Path* path) {
    LuaArgs args = script()->getArgs(L);
    const LuaType* text = singleTextArgument(args);
    if (!text) return false;
    path->setRelative(text->text);
    return true;
}

int luaFolderExists(lua_State* L) {
    Path path;
    if (!pathArgument(L, &path)) return 0;
    script()->result(L, os()->folderExists(path));
    return 1;
}

int luaFileExists(lua_State* L) {
    Path path;
    if (!pathArgument(L, &path)) return 0;
    script()->result(L, os()->fileExists(path));
    return 1;
}

int luaMkdir(lua_State* L) {
    Path path;
    if (!pathArgument(L, &path)) return 0;
    os()->mkdir(path);
    return 0;
}

int luaFolderContents(lua_State* L) {
    Path path;
    if (!pathArgument(L, &path)) return 0;
    Array<Path> entries = os()->folderContents(path);
    script()->resultTable(L);
    for (size_t i = 0; i < entries.size(); i++) script()->result(L, (int)i + 1, entries[i].getRelative());
    return 1;
}

// Ends the process at once; static objects go, so the logs are closed. The Lua state
// closes first, so that its finalizers still find the console, the logs and the rest,
// then the levels go.
int luaExit(lua_State* L) {
    Deinitialize();
    exit(0);
    return 0;
}

int luaExecute(lua_State* L) {
    LuaArgs args = script()->getArgs(L);
    if (args.size() != 2) {
        console()->write("os.execute Error, there should be two arguments");
        return 0;
    }
    if (args[0].type != LuaType::STRING) {
        console()->write("os.execute Error, incorrect arguments, bad type, first argument should be a string");
        return 0;
    }
    if (args[1].type != LuaType::STRING) {
        console()->write("os.execute Error, incorrect arguments, bad type, second argument should be a string");
        return 0;
    }
    // Runs the program directly with the one argument; no shell sees either text.
    std::string output = os()->execute(args[0].text, args[1].text, "");
    if (!output.empty()) console()->write("ERROR EXECUTING: " + output);
    return 0;
}

int luaTime(lua_State* L) {
    script()->getArgs(L);
    script()->result(L, 0);
    return 1;
}

int luaError(lua_State* L) {
    LuaArgs args = script()->getArgs(L);
    const LuaType* message = singleTextArgument(args);
    if (message) os()->error(message->text);
    return 0;
}

}  // namespace

bool osScriptInit() {
    Script* s = script();
    // Keep the standard clock while the table is replaced.
    s->run("osClock=os.clock");
    LuaType* table = s->add("os");
    s->add("folderExists", luaFolderExists, table);
    s->add("fileExists", luaFileExists, table);
    s->add("mkdir", luaMkdir, table);
    s->add("folderContents", luaFolderContents, table);
    s->add("exit", luaExit, table);
    s->add("execute", luaExecute, table);
    s->add("time", luaTime, table);
    s->add("error", luaError, table);
    s->add("name", &osName, table);
    s->add("version", &osVersion, table);

    logs()[logMain].write(String("OS:") + platformName);
    String version = systemVersionText();
    if (!version.empty()) osVersion = version;
    logs()[logMain].write("VERSION:" + osVersion);

    s->run("os.clock=osClock");
    s->run("osClock=nil");
    return true;
}
