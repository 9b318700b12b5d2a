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
// message. The path is always relative to the resource folder. names is false
// for a text that names no entry (one with a zero byte).
bool pathArgument(lua_State* L, Path* path, bool* names) {
    *names = !holdsZeroByte(L, 1);
    LuaArgs args = script()->getArgs(L);
    const LuaType* text = singleTextArgument(args);
    if (!text) return false;
    path->setRelative(text->text);
    return true;
}

int luaFolderExists(lua_State* L) {
    Path path;
    bool names;
    if (!pathArgument(L, &path, &names)) return 0;
    script()->result(L, names && os()->folderExists(path));
    return 1;
}

int luaFileExists(lua_State* L) {
    Path path;
    bool names;
    if (!pathArgument(L, &path, &names)) return 0;
    script()->result(L, names && os()->fileExists(path));
    return 1;
}

int luaMkdir(lua_State* L) {
    Path path;
    bool names;
    if (!pathArgument(L, &path, &names)) return 0;
    if (names) os()->mkdir(path);
    return 0;
}

int luaFolderContents(lua_State* L) {
    Path path;
    bool names;
    if (!pathArgument(L, &path, &names)) return 0;
    Array<Path> entries = names ? os()->folderContents(path) : Array<Path>();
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
    const bool cut = holdsZeroByte(L, 1) || holdsZeroByte(L, 2);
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
    // Runs the program directly with the one argument; no shell sees either text. A text cut
    // short runs nothing and fails as a program that cannot be started does.
    std::string output = cut ? std::string("error") : os()->execute(args[0].text, args[1].text, "");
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
    //: os: the engine's own os table, which replaces Lua's: of Lua's functions only os.clock is left (no os.date,
    //:   os.getenv, os.remove...). Paths are relative to the resource folder, even with a leading "/"; "~/" starts in
    //:   the home folder.
    LuaType* table = s->add("os");
    //: os.folderExists(path): true when path (string) names an existing folder or file.
    s->add("folderExists", luaFolderExists, table);
    //: os.fileExists(path): true when path (string) names an existing file or folder.
    s->add("fileExists", luaFileExists, table);
    //: os.mkdir(path): makes the folder path (string); its parent must exist (else nothing is made, without a console
    //:   line). Returns nothing.
    s->add("mkdir", luaMkdir, table);
    //: os.folderContents(path): the names of the entries of the folder path (string), sorted, as a table [1..n] of
    //:   strings (no "." or ".."); an empty table when path names no folder.
    s->add("folderContents", luaFolderContents, table);
    //: os.exit(): ends the program at once, with status 0 (arguments are ignored); nothing is saved.
    s->add("exit", luaExit, table);
    //: os.execute(program, argument): runs program (string, a path) with the one argument argument (string; "" passes
    //:   none), directly, without a shell, and waits; whatever it prints goes to the console after "ERROR EXECUTING: ".
    //:   Returns nothing.
    s->add("execute", luaExecute, table);
    //: os.time(): always 0 (use os.clock, frameTime or engine.frame to measure time).
    s->add("time", luaTime, table);
    //: os.error(message): shows message (string) in an alert window (with ORRERY_ALERTS=stderr on standard error) and
    //:   writes it to main.log; the game goes on after it. Returns nothing.
    s->add("error", luaError, table);
    //: os.name: the platform, "linux".
    s->add("name", &osName, table);
    //: os.version: the system's version text, "" when unknown.
    s->add("version", &osVersion, table);

    logs()[logMain].write(String("OS:") + platformName);
    String version = systemVersionText();
    if (!version.empty()) osVersion = version;
    logs()[logMain].write("VERSION:" + osVersion);

    s->run("os.clock=osClock");
    s->run("osClock=nil");
    return true;
}
