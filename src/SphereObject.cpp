/*
 * Draws a sphere as a grid of quads, rows running down from the +y pole and columns around the
 * axis. The whole steps of detail set the grid, the extent scales its angles, and the matrix is
 * restored at the end.
 */
#include "SphereObject.hpp"

#include "gl.hpp"

#include "HelperLibMath.hpp"
#include "ShapeState.hpp"

void Sphere::draw() {
    const int rows = wholeSteps(detail.y), columns = wholeSteps(detail.x);
    // The leading 4.0 makes the vertex count a double, so huge step counts cannot overflow an int.
    // A detail of 8 by 4 gives 128 vertices, or 256 when double-sided.
    if (!visible || !drawable(4.0 * rows * columns * (doubleSided ? 2 : 1))) return;
    // Translucent blue whatever the drawing before left on (lighting, a texture, no blending).
    shapeState(Color(0, 0, 1, 0.5f));
    pushTransform();
    const float stepV = 180 / detail.y;
    // With extent.y 180 and detail.y 4, row edge 1 lies at 45 degrees.
    auto phi = [&](int i) { return extent.y / 180 * (i * stepV); };
    auto vertex = [](float t, float p) {
        glVertex3f(math.cosDegrees(t) * math.sinDegrees(p), math.cosDegrees(p),
                   math.sinDegrees(t) * math.sinDegrees(p));
    };
    glBegin(GL_QUADS);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int i = row + 1, j = column + 1;
            const float t[4] = {theta(j - 1), theta(j), theta(j), theta(j - 1)};
            const float p[4] = {phi(i - 1), phi(i - 1), phi(i), phi(i)};
            for (int k = 0; k < 4; ++k) vertex(t[k], p[k]);
            // The same corners in reverse order wind the other way, giving a face towards the
            // inside.
            if (doubleSided)
                for (int k = 3; k >= 0; --k) vertex(t[k], p[k]);
        }
    }
    glEnd();
    glPopMatrix();
}
