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
    //: obj.<point>.pos: where the point is, world units. Default 0, 0, 0.
    addVector(host, "pos", &point->position, table);
    //: obj.<point>.scale: the point's size, pixels. Default 1.
    host->add(String("scale"), &point->size, table);
    //: obj.<point>.visible: the point is drawn. Default true.
    host->add(String("visible"), &point->visible, table);
    //: obj.<point>.color: its colour. Default 1, 1, 1, 1.
    addColor(host, &point->colour, table);
    return 1;
}
