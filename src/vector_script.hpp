#pragma once

// Binding the components of an element's vectors into its Lua table: a
// sub-table whose fields read and write the members at once; and the entry
// of an element that scripts know only by its pose.

#include "HelperLibString.hpp"
#include "Types.hpp"
#include "script.hpp"

// parent[name] = {x, y, z} bound to v.
inline LuaType* addVector(Script* host, const char* name, FloatVector3d* v, LuaType* parent) {
    LuaType* table = host->add(String(name), parent);
    host->add(String("x"), &v->x, table);
    host->add(String("y"), &v->y, table);
    host->add(String("z"), &v->z, table);
    return table;
}

// obj[name] of an element posed like a null: visible, pos, rot and scale
// bound to its members; 1, or 0 while the obj table does not exist.
template <class Element>
int publishPose(Script* host, LuaType* obj, Element* element) {
    if (!obj) return 0;
    LuaType* table = host->add(element->name, obj);
    host->add(String("visible"), &element->visible, table);
    addVector(host, "pos", &element->pos, table);
    addVector(host, "rot", &element->rot, table);
    addVector(host, "scale", &element->scale, table);
    return 1;
}
