// The Lua face of an image panel: its entry in the level's obj table.

#include "element_script.hpp"
#include "level.hpp"
#include "panel.hpp"

int Level::luaUpload(Panel* panel) { return publishName(luaObj, panel->name); }

int Level::luaRemove(Panel* panel) {
    dropLuaEntry(luaObj, panel->name, panel, sizeof *panel);
    return 1;
}
