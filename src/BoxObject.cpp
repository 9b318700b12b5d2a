/*
 * Draws a box in immediate mode by sending one shared cube table through the box's own translation
 * and scale, so a box stores no vertices.
 */
#include "BoxObject.hpp"

#include "gl.hpp"

#include "ShapeState.hpp"

namespace {

// Faces +y, -y, +z, -z, -x, +x, each counter-clockwise seen from outside.
const float corners[6][4][3] = {
    {{1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}},     {{1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}},
    {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}},     {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},
    {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}, {{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}},
};

}  // namespace

void Box::draw() {
    if (!visible) return;
    shapeState(colour);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(position.x, position.y, position.z);
    // Issued after the translation so that it scales only the corners: with position 5 and scale
    // 2, corner 1 lands at 7, not 12.
    glScalef(scale.x, scale.y, scale.z);
    glBegin(GL_QUADS);
    for (const auto& face : corners)
        for (const auto& c : face) glVertex3f(c[0], c[1], c[2]);
    glEnd();
    glPopMatrix();
}
