#pragma once

// A ring of the 2D overlay: 20 segments around its position with a radius per
// axis, in window pixels or, with percent set, in fractions of the window,
// and one more segment from the centre outward.

#include "HelperLibString.hpp"
#include "Types.hpp"

class SceneGraphNode;

class Circle {
public:
    float thickness = 2;  // the GL line width
    Color colour{1, 0, 0, 1};
    FloatVector3d position;
    FloatVector2d radius{1, 1};
    bool percent = false;          // position and radius are fractions of the window
    bool keepAspectRatio = false;  // kept for scripts; the drawing does not read it
    bool visible = true;
    String name;
    SceneGraphNode* node = nullptr;  // contributes no transform

    void draw();
};
