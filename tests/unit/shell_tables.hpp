#pragma once

// Shared set-up of the shell's Lua tests: the tables are registered once per
// process (the Lua state is one for the whole run), and small readers of Lua
// values and console lines.

#include <string>

#include "OrvoMidi.hpp"
#include "ScriptConsole.hpp"
#include "conf.hpp"
#include "engine_script.hpp"
#include "hardware.hpp"
#include "os_script.hpp"
#include "script.hpp"

// The table engine is bound to the fields of one settings record, made here and
// kept for the process: each call makes it the current one again, whatever
// another test left in conf.
inline void registerShellTables() {
    static Conf* bound = [] {
        conf = new Conf();
        Engine::init();
        hardware.scriptInit();
        orvoMidi.scriptInit();
        osScriptInit();
        return conf;
    }();
    conf = bound;
}

// Whether a global table of that name is published with its fields; another
// test file of the same process may have registered it first.
inline bool hasGlobalTable(const char* name) {
    for (LuaType* record : script()->globals)
        if (record && record->name == name && !record->children.empty()) return true;
    return false;
}

// The binding record of the global table of that name (the last one made);
// null when there is none.
inline LuaType* globalTable(const char* name) {
    LuaType* table = nullptr;
    for (LuaType* record : script()->globals)
        if (record && record->name == name) table = record;
    return table;
}

// The value of a Lua expression as tostring gives it; "error" when it fails.
inline std::string luaText(const std::string& expression) {
    if (!script()->run("shellTestResult = tostring(" + expression + ")")) return "error";
    lua_State* L = script()->state;
    lua_getglobal(L, "shellTestResult");
    const char* text = lua_tostring(L, -1);
    std::string result = text ? text : "";
    lua_pop(L, 1);
    return result;
}

inline size_t consoleSize() { return console()->messages.size(); }

// The newest console line without a repeat suffix (" [X2]" and so on), so
// that a message a test provokes twice still reads as itself.
inline std::string lastConsoleLine() {
    if (console()->messages.empty()) return "";
    std::string text = console()->messages.back().text;
    size_t mark = text.rfind(" [X");
    if (mark != std::string::npos && text.back() == ']') text.erase(mark);
    return text;
}

// Writes a line no test expects, so that lastConsoleLine() afterwards shows
// only what came after it.
inline void markConsole() {
    static int count = 0;
    console()->write("-- test mark " + std::to_string(++count) + " --");
}

// Whether anything reached the console since markConsole().
inline bool consoleQuietSinceMark() { return lastConsoleLine().rfind("-- test mark ", 0) == 0; }
