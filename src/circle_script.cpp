// The Lua face of a circle: its entry in the level's obj table, whose scale is
// the circle's radius.

#include "camera.hpp"
#include "circle.hpp"
#include "level.hpp"
#include "vector_script.hpp"

int Level::luaUpload(Circle* circle) {
    Script* host = script();
    GlueBatch batch(host);
    LuaType* table = addNamedEntry(host, luaObj, &circle->name);
    if (!table) return 0;
    host->add(String("thickness"), &circle->thickness, table);
    addColor(host, &circle->colour, table);
    addVector(host, "pos", &circle->position, table);
    addVector(host, "scale", &circle->radius, table);
    host->add(String("percent"), &circle->percent, table);
    host->add(String("keepAspectRatio"), &circle->keepAspectRatio, table);
    host->add(String("visible"), &circle->visible, table);
    return 1;
}
