#pragma once

// The Lua table image: one entry per named image, keyed by its name, with
// copies of its size and depth and the methods getValue, setValue and save.

#include "FileIo.hpp"
#include "HelperLibString.hpp"
#include "LuaType.hpp"
#include "Types.hpp"

// The record of the Lua table image, kept by the texture table's
// registration; made on first use when that has not run.
extern LuaType* luaImage;
LuaType* imageTable();

// Makes the entry image[name] afresh: "name", "size" with "x" and "y",
// "bytesPerPixel" (copies taken now) and the three methods. It is engine work
// (EngineWork): a script it runs (a metamethod on image) can neither take an
// image or an element away nor make an entry of image anew meanwhile, since
// the publication holds their records.
void publishImage(const String& name, int width, int height, unsigned int bytesPerPixel);

// The pixel (x, y) of the first image of that name in loadedImages, x from
// the left and y from the bottom row, channels from 0 to 1 (alpha 1 for an
// image without alpha); zeros, with a console line, when there is no such
// image or the pixel is outside it, and silently for fractional coordinates.
FloatVector4d getImageValue(String name, float x, float y);

// Saves the image as saveImage does to the file a script named; a save that
// writes nothing puts its reason on the console: "save error, no file name",
// "save error, unknown file type '<extension>'" or "save error, could not
// write '<file>'". True when the file was written.
bool saveImageFromScript(const String& file, const ImageData& image);

// The methods; each finds its image in loadedImages by the "name" field of
// the table it is called on.
int luaGetImageValue(lua_State* L);
int luaSetImageValue(lua_State* L);
int luaSaveImage(lua_State* L);
