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
    host->add(String("visible"), &box->visible, table);
    addVector(host, "pos", &box->position, table);
    addVector(host, "scale", &box->scale, table);
    addColor(host, &box->colour, table);
    return 1;
}
