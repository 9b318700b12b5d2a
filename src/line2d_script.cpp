// The Lua face of a 2D line: its entry in the level's obj table.

#include "camera.hpp"
#include "level.hpp"
#include "line2d.hpp"
#include "line_script.hpp"

int Level::luaUpload(Line2d* line) {
    Script* host = script();
    GlueBatch batch(host);
    LuaType* table = publishLine(host, luaObj, line);
    if (!table) return 0;
    host->add(String("percent"), &line->percent, table);
    host->add(String("keepAspectRatio"), &line->keepAspectRatio, table);
    return 1;
}
