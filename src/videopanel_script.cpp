// The Lua face of a video panel: its entry in the level's obj table.

#include "element_script.hpp"
#include "level.hpp"
#include "videopanel.hpp"

int Level::luaUpload(VideoPanel* panel) { return publishName(luaObj, panel->name); }
