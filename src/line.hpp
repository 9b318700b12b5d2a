#pragma once

// A script's straight line: from start to start + direction, in one colour and
// width. LineShape is what the 3D line and the 2D line of the overlay share.

#include "HelperLibString.hpp"
#include "Types.hpp"

class SceneGraphNode;

class LineShape {
public:
    FloatVector3d start;
    FloatVector3d direction;  // the end is start + direction
    Color colour;
    float thickness = 1;  // the GL line width
    bool visible = true;
    String name;
};

class Line3d : public LineShape {
public:
    SceneGraphNode* node = nullptr;  // contributes no transform

    // Draws whatever the visible flag says: its callers test it.
    void draw();
};
