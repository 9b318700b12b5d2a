/*
 * Places round shapes on the modelview stack, which the caller must pop, and spaces their columns.
 */
#include "RoundShape.hpp"

#include "gl.hpp"

#include "drawTransform.hpp"

void RoundShape::pushTransform() const {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslateRotateScale(position, rotation, scale);
}

// With extent.x 180 and detail.x 16, column 4 lies at 45 degrees.
float RoundShape::theta(int j) const { return extent.x / 360 * (j * (360 / detail.x)); }

bool RoundShape::drawable(double vertices) { return vertices <= 1 << 18; }
