/*
 * Draws a flat fan, one triangle per column from the centre to two neighbouring rim points, under
 * the shape's own transform.
 */
#include "disk.hpp"

#include "gl.hpp"

#include "HelperLibMath.hpp"
#include "ShapeState.hpp"

void Disk::draw() {
    const int columns = wholeSteps(detail.x);
    // Passes the vertex count: 8 columns on both sides make 48.
    if (!visible || !drawable(3.0 * columns * (doubleSided ? 2 : 1))) return;
    // Translucent black whatever the drawing before left on (lighting, a texture, no blending).
    shapeState(Color(0, 0, 0, 0.5f));
    pushTransform();
    auto rim = [&](int j) { glVertex3f(math.cosDegrees(theta(j)), 0, math.sinDegrees(theta(j))); };
    glBegin(GL_TRIANGLES);
    for (int column = 0; column < columns; ++column) {
        const int j = column + 1;
        glVertex3f(0, 0, 0);
        rim(j);
        rim(j - 1);
        if (doubleSided) {
            // The reversed order makes this copy face the other way.
            rim(j - 1);
            rim(j);
            glVertex3f(0, 0, 0);
        }
    }
    glEnd();
    glPopMatrix();
}
