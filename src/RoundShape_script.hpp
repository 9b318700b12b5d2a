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
    //: obj.<sphere|disk>.visible: the shape is drawn: a sphere half-transparent blue, a disk half-transparent black
    //:   (debug shapes). Default true.
    host->add(String("visible"), &shape->visible, table);
    //: obj.<sphere|disk>.pos: the centre, world units. Default 0, 0, 0.
    addVector(host, "pos", &shape->position, table);
    //: obj.<sphere|disk>.detail: the number of steps around (u) and, for a sphere, from pole to pole (v). Default 16,
    //:   16.
    addVector(host, "detail", &shape->detail, table, "u", "v");
    //: obj.<sphere|disk>.extent: how much of the shape is drawn.
    //: obj.<sphere|disk>.extent.theta: degrees around the y axis. Default 360.
    //: obj.<sphere|disk>.extent.phi: a sphere's degrees from the +y pole. Default 180.
    addVector(host, "extent", &shape->extent, table, "theta", "phi");
    //: obj.<sphere|disk>.rot: the turn, degrees. Default 0, 0, 0.
    addVector(host, "rot", &shape->rotation, table);
    //: obj.<sphere|disk>.scale: the radii along x, y and z (a disk lies in the xz plane), world units. Default 1, 1, 1.
    addVector(host, "scale", &shape->scale, table);
    return 1;
}
