#pragma once

// The Lua face shared by the stroked shapes, 3D and 2D lines and circles:
// their entry in the level's obj table.

#include "line.hpp"
#include "vector_script.hpp"

// The fields only 2D kinds have.
struct OverlayFlags {
    bool* percent;
    bool* keepAspectRatio;
};

// obj[name] with name, thickness, visible, the overlay flags (when given),
// pos, scale and color bound; null without the obj table.
template <class Scale>
LuaType* publishStroke(Script* host, LuaType* obj, String* name, float* thickness, bool* visible,
                       const OverlayFlags* flags, FloatVector3d* pos, Scale* scale, Color* colour) {
    GlueBatch batch(host);
    LuaType* table = addNamedEntry(host, obj, name);
    if (!table) return nullptr;
    host->add(String("thickness"), thickness, table);
    host->add(String("visible"), visible, table);
    if (flags) {
        host->add(String("percent"), flags->percent, table);
        host->add(String("keepAspectRatio"), flags->keepAspectRatio, table);
    }
    addVector(host, "pos", pos, table);
    addVector(host, "scale", scale, table);
    addColor(host, colour, table);
    return table;
}

// A line's entry: pos is its start, scale its direction.
inline LuaType* publishLine(Script* host, LuaType* obj, LineShape* line, const OverlayFlags* flags = nullptr) {
    return publishStroke(host, obj, &line->name, &line->thickness, &line->visible, flags, &line->start,
                         &line->direction, &line->colour);
}
