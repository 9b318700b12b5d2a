#pragma once

// A script's disk: the unit disk in the xz plane as a fan of triangles around
// the centre, or the sector that its extent around covers. Drawn in
// translucent black.

#include "RoundShape.hpp"

class Disk : public RoundShape {
public:
    void draw();
};
