#pragma once

// Binding the components of an element's vectors into its Lua table: a
// sub-table whose fields read and write the members at once.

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
