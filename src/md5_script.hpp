// The Lua face of MD5: the global functions md5(text) and md5File(path).
#pragma once

struct lua_State;

// Registers md5 and md5File as Lua globals; true.
bool md5ScriptInit();

int luaMd5(lua_State* L);
int luaMd5File(lua_State* L);
