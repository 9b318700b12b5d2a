#pragma once

// The lightmap-size file kept beside a level: the editor's table lmSizes
// (lightmap width and height per mesh name) as "KXD1", an int32 count, then
// per entry in ascending name order the name's string record and the int32
// width and height, all low byte first.

#include <istream>
#include <ostream>

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "Types.hpp"

// The whole table in the file's layout.
void writeLightmapSizes(std::ostream& out, const Map<String, IntVector2d>& sizes);
// Reads a file's entries into the table, replacing entries of the same name
// and keeping the others; the magic is not looked at. The file is outside
// input: the count claimed can be no more than the bytes left allow (12 a
// whole entry at least) and a name no longer than the bytes left; reading
// stops at the end of the file or at the first damaged entry, and the entries
// before it are kept. True when every entry the count claims was read.
bool readLightmapSizes(std::istream& in, Map<String, IntVector2d>& sizes);
// The current level's file, relative to the working folder: the level's
// relative path without its file's extension, then "_lightmapsizes.dat"; the
// bare "_lightmapsizes.dat" for a level without a relative path.
String lightmapSizesFileName();
