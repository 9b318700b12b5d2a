#pragma once

// A polyline path for scripts: points in the curve's own frame, open or
// closed, placed in the world by the curve's scene-graph node. Scripts ask for
// the world position at a fraction of the path's length; the renderer draws
// the path only as a guide line.

#include <iosfwd>

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "Types.hpp"

class SceneGraphNode;

class Curve {
public:
    SceneGraphNode* node = nullptr;  // set by the level loader; none for a curve made by name
    Array<FloatVector3d> points;     // in order, in the curve's own frame
    bool closed = false;             // a segment joins the last point back to the first
    int drawn = 1;                   // 1: drawn and walked by getPos; anything else: neither
    bool visible = true;             // for scripts; nothing here reads it
    FloatVector3d position;          // in the parent's frame
    FloatVector3d rotation;          // degrees
    FloatVector3d scale;
    String name;
    int depth = 0;  // scene-graph depth written to the level file

    // The record of the level file, as the loader reads it back (no
    // channels); returns 1. size() is its byte length.
    int write(std::ostream* out) const;
    int size() const;

    // The world position at the fraction x of the path's length: values above
    // 1 wrap into (0, 1], 1 itself is the end, values below 0 are the start.
    // The curve's and its ancestors' positions and rotations place the point;
    // no scale does.
    FloatVector3d getPos(float x);
    // The path with the curve's own transform only (not its parents'), in
    // dark green; closed curves with their closing segment.
    void draw();
    // The path in dark blue, without closing segment, and a red axis cross,
    // under the caller's transform.
    void drawRaw();
};
