#pragma once

// Binding the components of an element's vectors into its Lua table: a
// sub-table whose fields read and write the members at once; a vector handed
// back as a function's result; and the entry of an element that scripts know
// only by its pose.

#include "HelperLibString.hpp"
#include "Types.hpp"
#include "script.hpp"

// parent[name] = {first, second, third} bound to v's x, y and z.
template <class Vector3>
LuaType* addTriple(Script* host, const char* name, Vector3* v, LuaType* parent, const char* first, const char* second,
                   const char* third) {
    LuaType* table = host->add(String(name), parent);
    host->add(String(first), &v->x, table);
    host->add(String(second), &v->y, table);
    host->add(String(third), &v->z, table);
    return table;
}

// parent[name] = {x, y, z} bound to v.
inline LuaType* addVector(Script* host, const char* name, FloatVector3d* v, LuaType* parent) {
    return addTriple(host, name, v, parent, "x", "y", "z");
}
inline LuaType* addVector(Script* host, const char* name, DoubleVector3d* v, LuaType* parent) {
    return addTriple(host, name, v, parent, "x", "y", "z");
}

// parent[name] = {r, g, b} bound to the colour v holds in x, y and z.
inline LuaType* addRgb(Script* host, const char* name, FloatVector3d* v, LuaType* parent) {
    return addTriple(host, name, v, parent, "r", "g", "b");
}

// parent[name] = {first, second} bound to v's x and y.
inline LuaType* addVector(Script* host, const char* name, FloatVector2d* v, LuaType* parent, const char* first = "x",
                          const char* second = "y") {
    LuaType* table = host->add(String(name), parent);
    host->add(String(first), &v->x, table);
    host->add(String(second), &v->y, table);
    return table;
}

// parent[name] = {r, g, b, a} bound to c.
inline LuaType* addColor(Script* host, Color* c, LuaType* parent, const char* name = "color") {
    LuaType* table = host->add(String(name), parent);
    host->add(String("r"), &c->r, table);
    host->add(String("g"), &c->g, table);
    host->add(String("b"), &c->b, table);
    host->add(String("a"), &c->a, table);
    return table;
}

// A new table {x, y, z} of v's components on the Lua stack: a function's
// result.
inline void resultVector(lua_State* L, const FloatVector3d& v) {
    Script::resultTable(L);
    Script::result(L, String("x"), v.x);
    Script::result(L, String("y"), v.y);
    Script::result(L, String("z"), v.z);
}

// A new table {x, y} of v's components on the Lua stack.
inline void resultVector(lua_State* L, const FloatVector2d& v) {
    Script::resultTable(L);
    Script::result(L, String("x"), v.x);
    Script::result(L, String("y"), v.y);
}

// A new table {x, y, z, w} of v's components on the Lua stack.
inline void resultVector(lua_State* L, const FloatVector4d& v) {
    resultVector(L, FloatVector3d(v.x, v.y, v.z));
    Script::result(L, String("w"), v.w);
}

// obj[name] = {} with its field "name" bound to the element's name; null while
// the obj table does not exist. An element without a name is obj[""].
inline LuaType* addNamedEntry(Script* host, LuaType* obj, String* name) {
    if (!obj) return nullptr;
    LuaType* table = host->add(*name, obj);
    //: obj.<curve|instance|line|line2d|circle|sphere|box|disk|point>.name: the element's name, its key in obj; read it,
    //:   do not change it.
    host->add(String("name"), name, table);
    return table;
}

// obj[name] of an element posed like a null: visible, pos, rot and scale
// bound to its members; 1, or 0 while the obj table does not exist.
template <class Element>
int publishPose(Script* host, LuaType* obj, Element* element) {
    GlueBatch batch(host);
    if (!obj) return 0;
    LuaType* table = host->add(element->name, obj);
    //: obj.<null>.visible: the null's cross is drawn (with engine.drawImplicit). Default true.
    host->add(String("visible"), &element->visible, table);
    //: obj.<null>.pos: where the null is, world units; the elements hung under it in a loaded level follow it. Default
    //:   0, 0, 0.
    addVector(host, "pos", &element->pos, table);
    //: obj.<null>.rot: its turn about x, y and z, degrees. Default 0, 0, 0.
    addVector(host, "rot", &element->rot, table);
    //: obj.<null>.scale: its size factors. Default 1, 1, 1.
    addVector(host, "scale", &element->scale, table);
    return 1;
}
