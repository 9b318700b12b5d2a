/*
 * Draws a point as six line vertices, one unit out each way along the axes.
 */
#include "crossMark.hpp"

#include "gl.hpp"

void drawCross(const FloatVector3d& p) {
    glBegin(GL_LINES);
    glVertex3f(p.x, p.y + 1, p.z);
    glVertex3f(p.x, p.y - 1, p.z);
    glVertex3f(p.x + 1, p.y, p.z);
    glVertex3f(p.x - 1, p.y, p.z);
    glVertex3f(p.x, p.y, p.z + 1);
    glVertex3f(p.x, p.y, p.z - 1);
    glEnd();
}
