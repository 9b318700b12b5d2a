// The Lua face of a 3D line: its entry in the level's obj table.

#include "line_script.hpp"
#include "camera.hpp"
#include "level.hpp"

int Level::luaUpload(Line3d* line) { return publishLine(script(), luaObj, line) ? 1 : 0; }
