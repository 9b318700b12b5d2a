/*
 * Draws an ellipse outline in immediate-mode GL: a unit ring is scaled by the radius and moved to
 * the position through the model-view matrix, which is restored afterwards.
 */
#include "circle.hpp"

#include "gl.hpp"

#include "HelperLibMath.hpp"
#include "ShapeState.hpp"

void Circle::draw() {
    if (!visible) return;
    glLineWidth(thickness);
    shapeState(colour);
    float x = position.x, y = position.y, z = position.z, rx = radius.x, ry = radius.y;
    if (percent) {
        const float w = shapeWindowWidth(), h = shapeWindowHeight();
        x *= w;
        rx *= w;
        y *= h;
        ry *= h;
    }
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(x, y, z);
    glScalef(rx, ry, 1);
    // One step is 18 degrees in radians; neighbouring segments repeat their shared end because
    // GL_LINES takes vertices in pairs.
    const float step = 2 * math.pi / 20;
    glBegin(GL_LINES);
    for (int k = 0; k < 20; ++k) {
        glVertex3f(math.cosRadians(k * step), math.sinRadians(k * step), 1);
        glVertex3f(math.cosRadians((k + 1) * step), math.sinRadians((k + 1) * step), 1);
    }
    // In the moved and scaled frame, as the ring.
    glVertex3f(x, y, z);
    glVertex3f(x + rx, y + ry, z);
    glEnd();
    glPopMatrix();
}
