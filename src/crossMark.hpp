#pragma once

// The small axis cross that marks nulls and the ends of jointed chains in the
// editor views: three segments of length 2 through the centre, along y, x
// and z in that order, in the current colour.

#include "Types.hpp"

void drawCross(const FloatVector3d& centre);
