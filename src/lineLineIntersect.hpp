#pragma once

// The closest points of two lines in space, for picking edges under the
// pointer.

#include "Types.hpp"

// The shortest segment between the line through p1 and p2 and the line
// through p3 and p4: returns 1 with pa = p1 + mua (p2 - p1) and
// pb = p3 + mub (p4 - p3), or 0 with the outputs untouched when either
// segment is shorter than 1e-5 along every axis or the lines are parallel
// (the denominator below 1e-5). The dot products are single precision, the
// parameters double.
int lineLineIntersect(FloatVector3d p1, FloatVector3d p2, FloatVector3d p3, FloatVector3d p4, FloatVector3d* pa,
                      FloatVector3d* pb, double* mua, double* mub);
