// The host's one way of calling Lua: protected, under a message handler that writes Lua's
// traceback of an error to the script log. The error's message is the caller's to show.
#pragma once

#include <lua.hpp>

#include "HelperLibString.hpp"

// How a protected call ended.
struct LuaOutcome {
    enum Failure { none, loading, running };
    Failure failure = none;
    String error;  // Lua's message after a failure, in popLuaError's form

    explicit operator bool() const { return failure == none; }
};

// Calls the function under its argumentCount arguments on top of L's stack and leaves
// resultCount results. After a failure nothing of the call is left on the stack.
LuaOutcome protectedCall(lua_State* L, int argumentCount, int resultCount);

// Loads code (Lua source or a precompiled chunk) under chunkName and calls it as
// protectedCall does, with the argumentCount values on top of the stack as its arguments.
LuaOutcome protectedRun(lua_State* L, const char* code, size_t length, const char* chunkName, int argumentCount = 0,
                        int resultCount = 0);

// Pushes the chunk that luaL_loadfile makes of the file and calls it as protectedCall does.
LuaOutcome protectedRunFile(lua_State* L, const char* fileName);
