// The Lua face of a point: its entry in the level's obj table, whose scale is
// the point's size.

#include "camera.hpp"
#include "level.hpp"
#include "point.hpp"
#include "vector_script.hpp"

int Level::luaUpload(Point3d* point) {
    Script* host = script();
    GlueBatch batch(host);
    LuaType* table = addNamedEntry(host, luaObj, &point->name);
    if (!table) return 0;
    addVector(host, "pos", &point->position, table);
    host->add(String("scale"), &point->size, table);
    host->add(String("visible"), &point->visible, table);
    addColor(host, &point->colour, table);
    return 1;
}
