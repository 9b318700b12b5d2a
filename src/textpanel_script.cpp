// The Lua face of a text panel: its entry in the level's obj table.

#include "element_script.hpp"
#include "level.hpp"
#include "textpanel.hpp"

int Level::luaUpload(TextPanel* panel) { return publishName(luaObj, panel->name); }
