/*
 * Strokes one overlay line in immediate mode, scaling local copies when percent is set so that the
 * shape's own fields stay fractions.
 */
#include "line2d.hpp"

#include "gl.hpp"

#include "ShapeState.hpp"

void Line2d::draw() {
    if (!visible) return;
    glLineWidth(thickness);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glColor4f(colour.r, colour.g, colour.b, colour.a);
    shapeTextureState();
    FloatVector3d a = start, d = direction;
    if (percent) {
        const float w = shapeWindowWidth(), h = shapeWindowHeight();
        // With percent set, a start x of 0.5 in a window 800 pixels wide becomes 400; z is left
        // unscaled as the depth.
        a.x *= w;
        d.x *= w;
        a.y *= h;
        d.y *= h;
    }
    glBegin(GL_LINES);
    glVertex3f(a.x, a.y, a.z);
    glVertex3f(a.x + d.x, a.y + d.y, a.z + d.z);
    glEnd();
}
