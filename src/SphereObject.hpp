#pragma once

// A script's sphere: the unit sphere with its poles on the y axis, in quads,
// or the part of it that its extent covers, starting at theta 0 and the +y
// pole. Drawn in translucent blue.

#include "RoundShape.hpp"

class Sphere : public RoundShape {
public:
    void draw();
};
