#pragma once

// A level's linear fog. Its colour is also the level's background: the
// level's update applies it with the clear colour, and before the level is
// drawn the background is cleared or, under the glow effect, painted in it.

#include "Types.hpp"

class Fog {
public:
    FloatVector3d color{1, 1, 1};
    float near = 100;  // where the fog starts
    float far = 500;   // where it is full
    bool on = true;

    // The clear colour, the fog colour (alpha 0 while off), linear fog with
    // the nicest hint while on, and the start and end distances in any case;
    // always true.
    bool update();
    // The background of the level: cleared to the fog colour, or with the
    // glow effect on painted as one quad over the view, since glow keeps the
    // frame's colour buffer.
    void perFrame();
};
