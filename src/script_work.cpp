// The engine's own work (EngineWork): the Lua collector held while it runs, the refusal of what a
// script asks for meanwhile, and collectgarbage keeping the game's own stop of the collector.
#include <cstring>

#include "ScriptConsole.hpp"
#include "script.hpp"

void Script::beginWork() {
    if (workDepth++ == 0 && state) lua_gc(state, LUA_GCSTOP, 0);
}

// Restarting makes the collector due at once: the finalizers that waited run at the next
// allocation after the work.
void Script::endWork() {
    if (workDepth == 0 || --workDepth > 0) return;
    if (state && !collectorStoppedByGame) lua_gc(state, LUA_GCRESTART, 0);
}

void sayRefusedDuringEngineWork(const String& refused) {
    console()->write(refused + " while the engine adds or removes an element or changes levels");
}

// collectgarbage(option, argument): Lua's own (upvalue 1), for the host at upvalue 2. Lua 5.1 has
// no way to ask whether the collector is stopped, so the game's stop and restart are remembered
// here ("collect" and "step" leave it running, as Lua's own do).
int luaCollectGarbage(lua_State* L) {
    const char* option = luaL_optstring(L, 1, "collect");
    const bool stops = std::strcmp(option, "stop") == 0;
    const bool runs =
        std::strcmp(option, "restart") == 0 || std::strcmp(option, "collect") == 0 || std::strcmp(option, "step") == 0;
    const int arguments = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, arguments, LUA_MULTRET);
    auto* host = static_cast<Script*>(lua_touserdata(L, lua_upvalueindex(2)));
    if (stops) host->collectorStoppedByGame = true;
    if (runs) host->collectorStoppedByGame = false;
    // A collection asked for inside the engine's work ran its finalizers there, where the
    // refusals hold them; the collector waits again for the rest of the work.
    if (host->working()) lua_gc(L, LUA_GCSTOP, 0);
    return lua_gettop(L);
}

void Script::keepGameCollectorWish() {
    lua_getglobal(state, "collectgarbage");
    lua_pushlightuserdata(state, this);
    lua_pushcclosure(state, luaCollectGarbage, 2);
    lua_setglobal(state, "collectgarbage");
}
