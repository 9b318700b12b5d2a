// The Lua face of a 2D line: its entry in the level's obj table.

#include "camera.hpp"
#include "level.hpp"
#include "line2d.hpp"
#include "line_script.hpp"

int Level::luaUpload(Line2d* line) {
    const OverlayFlags flags{&line->percent, &line->keepAspectRatio};
    return publishLine(script(), luaObj, line, &flags) ? 1 : 0;
}
