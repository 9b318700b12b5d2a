// The Lua face of a box: its entry in the level's obj table.

#include "BoxObject.hpp"
#include "camera.hpp"
#include "level.hpp"
#include "vector_script.hpp"

int Level::luaUpload(Box* box) {
    Script* host = script();
    GlueBatch batch(host);
    LuaType* table = addNamedEntry(host, luaObj, &box->name);
    if (!table) return 0;
    //: obj.<box>.visible: the box is drawn. Default true.
    host->add(String("visible"), &box->visible, table);
    //: obj.<box>.pos: the box's centre, world units. Default 0, 0, 0.
    addVector(host, "pos", &box->position, table);
    //: obj.<box>.scale: half its size along x, y and z (the box reaches from pos - scale to pos + scale; it does not
    //:   turn). Default 0, 0, 0: nothing shows until it is set.
    addVector(host, "scale", &box->scale, table);
    //: obj.<box>.color: its colour, unlit. Default 1, 1, 1, 1.
    addColor(host, &box->colour, table);
    return 1;
}
