/*
 * Strokes one segment in immediate mode; width and state come first because GL refuses a width
 * change between glBegin and glEnd.
 */
#include "line.hpp"

#include "gl.hpp"

#include "ShapeState.hpp"

void Line3d::draw() {
    glLineWidth(thickness);
    shapeState(colour, true);
    FloatVector3d end = start + direction;
    glBegin(GL_LINES);
    glVertex3f(start.x, start.y, start.z);
    glVertex3f(end.x, end.y, end.z);
    glEnd();
}
