// Protected calls into Lua, with the traceback of an error in the script log, and the call
// of a global function that a file names.
#include "script_call.hpp"

#include <vector>

#include "Log.hpp"
#include "ScriptConsole.hpp"
#include "script.hpp"

namespace {

// Like Lua's own traceback: the first levels and the last ones of a deep stack.
const int firstLevels = 12;
const int lastLevels = 10;

String frameText(lua_State* L, lua_Debug& frame) {
    lua_getinfo(L, "Snl", &frame);
    String text = String("\t") + frame.short_src + ":";
    if (frame.currentline > 0) text += String(frame.currentline) + ":";
    if (*frame.namewhat != '\0')
        text += String(" in function '") + (frame.name ? frame.name : "?") + "'";
    else if (*frame.what == 'm')
        text += " in main chunk";
    else if (*frame.what == 'C' || *frame.what == 't')
        text += " ?";
    else
        text += String(" in function <") + frame.short_src + ":" + String(frame.linedefined) + ">";
    return text;
}

// The message handler: writes the error and the stack it was raised in to the script log,
// and gives the error value back unchanged. An error raised again and again from the same
// place (each frame, say) is written once.
int logTraceback(lua_State* L) {
    static std::vector<String> previous;
    std::vector<String> lines;
    lua_pushvalue(L, 1);  // lua_tostring would turn a number error value into text in place
    const char* message = lua_tostring(L, -1);
    lines.push_back(message ? String(message) : String("script error, unknown err (NULL)"));
    lua_pop(L, 1);
    lines.push_back("stack traceback:");
    lua_Debug frame;
    // Level 0 is this handler.
    for (int level = 1; lua_getstack(L, level, &frame); ++level) {
        if (level == firstLevels + 1 && lua_getstack(L, level + lastLevels, &frame)) {
            lines.push_back("\t...");
            while (lua_getstack(L, level + lastLevels, &frame)) ++level;
            --level;  // the loop's step brings it to the first of the last levels
            continue;
        }
        lines.push_back(frameText(L, frame));
    }
    if (lines != previous) {
        for (const String& line : lines) logs()[logScript].write(line);
        previous.swap(lines);
    }
    return 1;
}

}  // namespace

LuaOutcome protectedCall(lua_State* L, int argumentCount, int resultCount) {
    int handler = lua_gettop(L) - argumentCount;
    // The one closure of the handler, made when the host starts: a call made after the Lua heap
    // has run out must not need memory before it is protected.
    pushSharedFunction(L, logTraceback);
    lua_insert(L, handler);
    int status = lua_pcall(L, argumentCount, resultCount, handler);
    LuaOutcome outcome;
    if (status != 0) {
        outcome.failure = LuaOutcome::running;
        outcome.error = popLuaError(L);
    }
    lua_remove(L, handler);
    return outcome;
}

namespace {

LuaOutcome callLoaded(lua_State* L, int status, int argumentCount, int resultCount) {
    if (status != 0) {
        LuaOutcome outcome;
        outcome.failure = LuaOutcome::loading;
        outcome.error = popLuaError(L);
        lua_pop(L, argumentCount);
        return outcome;
    }
    lua_insert(L, -(argumentCount + 1));
    return protectedCall(L, argumentCount, resultCount);
}

}  // namespace

LuaOutcome protectedRun(lua_State* L, const char* code, size_t length, const char* chunkName, int argumentCount,
                        int resultCount) {
    return callLoaded(L, luaL_loadbuffer(L, code, length, chunkName), argumentCount, resultCount);
}

LuaOutcome protectedRunFile(lua_State* L, const char* fileName) {
    return callLoaded(L, luaL_loadfile(L, fileName), 0, 0);
}

namespace {

// Pushes what the name reaches from the global table, field by field at its dots ("tbl.fn" is
// the field fn of the global table tbl), each looked up without metamethods; nil when a step
// meets no table. True when it is a function. The name is never run as Lua text.
bool pushGlobalFunction(lua_State* L, const String& name) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    size_t start = 0;
    for (;;) {
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_pushnil(L);
            return false;
        }
        const size_t dot = name.find('.', start);
        const size_t end = dot == String::npos ? name.size() : dot;
        lua_pushlstring(L, name.data() + start, end - start);
        lua_rawget(L, -2);
        lua_remove(L, -2);
        if (dot == String::npos) return lua_isfunction(L, -1);
        start = dot + 1;
    }
}

// Calls the function under its one argument; an error goes to the console.
bool callWithOneArgument(lua_State* L) {
    LuaOutcome called = protectedCall(L, 1, 0);
    if (!called) console()->write(called.error);
    return bool(called);
}

}  // namespace

bool callGlobalFunction(const String& name, const String& argument) {
    lua_State* L = script()->state;
    const int top = lua_gettop(L);
    bool ran = false;
    if (pushGlobalFunction(L, name)) {
        lua_pushlstring(L, argument.data(), argument.size());
        ran = callWithOneArgument(L);
    } else {
        console()->write("attempt to call global '" + name + "' (a " + luaL_typename(L, -1) + " value)");
    }
    lua_settop(L, top);
    return ran;
}

bool callGlobalHook(const String& name, double argument) {
    lua_State* L = script()->state;
    const int top = lua_gettop(L);
    bool ran = false;
    if (pushGlobalFunction(L, name)) {
        lua_pushnumber(L, argument);
        ran = callWithOneArgument(L);
    }
    lua_settop(L, top);
    return ran;
}
