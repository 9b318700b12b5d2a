#pragma once

// A line of the 2D overlay, in window pixels or, with percent set, in
// fractions of the window.

#include "line.hpp"

class Line2d : public LineShape {
public:
    bool percent = false;          // x and y are fractions of the window's width and height
    bool keepAspectRatio = false;  // kept for scripts; the drawing does not read it

    void draw();
};
