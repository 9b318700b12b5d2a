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
    //: obj.<line|line2d>.thickness: the line's width, pixels. Default 1.
    //: obj.<circle>.thickness: the ring's line width, pixels. Default 2.
    host->add(String("thickness"), thickness, table);
    //: obj.<line|line2d|circle>.visible: the shape is drawn. Default true.
    host->add(String("visible"), visible, table);
    if (flags) {
        //: obj.<line2d|circle>.percent: pos and scale are fractions of the window instead of pixels. Default false.
        host->add(String("percent"), flags->percent, table);
        //: obj.<line2d|circle>.keepAspectRatio: nothing reads it. Default false.
        host->add(String("keepAspectRatio"), flags->keepAspectRatio, table);
    }
    //: obj.<line>.pos: where the line starts, world units. Default 0, 0, 0.
    //: obj.<line2d>.pos: where the line starts over the picture: x pixels from the left edge, y pixels from the top,
    //:   negative downward; z its depth. Default 0, 0, 0.
    //: obj.<circle>.pos: the circle's centre over the picture: x pixels from the left edge, y from the top, negative
    //:   downward. Default 0, 0, 0.
    addVector(host, "pos", pos, table);
    //: obj.<line|line2d>.scale: from the start to the end of the line (the end is pos + scale). Default 0, 0, 0.
    //: obj.<circle>.scale: the circle's radii along x and y, pixels (drawn as 20 segments and one radius). Default 1,
    //:   1.
    addVector(host, "scale", scale, table);
    //: obj.<line|line2d>.color: the line's colour. Default 1, 1, 1, 1.
    //: obj.<circle>.color: the circle's colour. Default 1, 0, 0, 1 (red).
    addColor(host, colour, table);
    return table;
}

// A line's entry: pos is its start, scale its direction.
inline LuaType* publishLine(Script* host, LuaType* obj, LineShape* line, const OverlayFlags* flags = nullptr) {
    return publishStroke(host, obj, &line->name, &line->thickness, &line->visible, flags, &line->start,
                         &line->direction, &line->colour);
}
