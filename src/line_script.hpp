#pragma once

// The Lua face shared by 3D and 2D lines: their entry in the level's obj
// table with the fields they have in common.

#include "line.hpp"
#include "vector_script.hpp"

// obj[name] with the line's common fields bound (pos the start, scale the
// direction); null without the obj table or a name.
inline LuaType* publishLine(Script* host, LuaType* obj, LineShape* line) {
    GlueBatch batch(host);
    LuaType* table = addNamedEntry(host, obj, &line->name);
    if (!table) return nullptr;
    addVector(host, "pos", &line->start, table);
    addVector(host, "scale", &line->direction, table);
    addColor(host, &line->colour, table);
    host->add(String("thickness"), &line->thickness, table);
    host->add(String("visible"), &line->visible, table);
    return table;
}
