// The Lua face of a thumbnail grid: its entry in the level's obj table.

#include "element_script.hpp"
#include "level.hpp"
#include "thumbnails.hpp"

int Level::luaUpload(Thumbnails* thumbnails) { return publishName(luaObj, thumbnails->name); }
