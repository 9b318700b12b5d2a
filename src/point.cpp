/*
 * Sets line width, point size and colour, then draws one vertex.
 */
#include "point.hpp"

#include "gl.hpp"

#include "ShapeState.hpp"

void Point3d::draw() {
    glLineWidth(1);
    glPointSize(size);
    shapeState(colour);
    glBegin(GL_POINTS);
    glVertex3f(position.x, position.y, position.z);
    glEnd();
}
