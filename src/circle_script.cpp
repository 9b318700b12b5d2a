// The Lua face of a circle: its entry in the level's obj table, whose scale is
// the circle's radius.

#include "camera.hpp"
#include "circle.hpp"
#include "level.hpp"
#include "line_script.hpp"

int Level::luaUpload(Circle* circle) {
    const OverlayFlags flags{&circle->percent, &circle->keepAspectRatio};
    return publishStroke(script(), luaObj, &circle->name, &circle->thickness, &circle->visible, &flags,
                         &circle->position, &circle->radius, &circle->colour)
               ? 1
               : 0;
}
