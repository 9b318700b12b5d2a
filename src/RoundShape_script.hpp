#pragma once

// The Lua face shared by spheres and disks: their entry in the level's obj
// table.

#include "RoundShape.hpp"
#include "vector_script.hpp"

// obj[name] with the shape's fields bound; 1, or 0 without the obj table.
inline int publishRoundShape(Script* host, LuaType* obj, RoundShape* shape) {
    GlueBatch batch(host);
    LuaType* table = addNamedEntry(host, obj, &shape->name);
    if (!table) return 0;
    host->add(String("visible"), &shape->visible, table);
    addVector(host, "pos", &shape->position, table);
    addVector(host, "detail", &shape->detail, table, "u", "v");
    addVector(host, "extent", &shape->extent, table, "theta", "phi");
    addVector(host, "rot", &shape->rotation, table);
    addVector(host, "scale", &shape->scale, table);
    return 1;
}
