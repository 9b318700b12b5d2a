#pragma once

// The Lua face of the sound manager: the table audio and the sound tables
// that audio.load returns.

struct lua_State;

int luaLoadAudio(lua_State* L);
int luaListActive(lua_State* L);
