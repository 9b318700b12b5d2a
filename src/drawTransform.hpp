#pragma once

// The placement every scene element draws itself with: T(pos), then the
// rotations about z, y and x (degrees), then S(scale), multiplied onto the
// current OpenGL matrix by OpenGL's own calls.

#include "Types.hpp"

void glTranslateRotateScale(const FloatVector3d& pos, const FloatVector3d& rot, const FloatVector3d& scale);
