#pragma once

// The Lua table image: one entry per named image, keyed by its name, with
// copies of its size and depth and the methods getValue, setValue and save.

#include "HelperLibString.hpp"
#include "LuaType.hpp"

// The record of the Lua table image, kept by the texture table's
// registration; made on first use when that has not run.
extern LuaType* luaImage;
LuaType* imageTable();

// Makes the entry image[name] afresh: "name", "size" with "x" and "y",
// "bytesPerPixel" (copies taken now) and the three methods.
void publishImage(const String& name, int width, int height, unsigned int bytesPerPixel);

// The methods; each finds its image in loadedImages by the "name" field of
// the table it is called on.
int luaGetImageValue(lua_State* L);
int luaSetImageValue(lua_State* L);
int luaSaveImage(lua_State* L);
