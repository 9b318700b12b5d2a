#include "disk.hpp"

#include "gl.hpp"

#include "HelperLibMath.hpp"
#include "ShapeState.hpp"

void Disk::draw() {
    if (!visible) return;
    glColor4f(0, 0, 0, 0.5f);
    pushTransform();
    auto rim = [&](int j) { glVertex3f(math.cosDegrees(theta(j)), 0, math.sinDegrees(theta(j))); };
    const int columns = wholeSteps(detail.x);
    glBegin(GL_TRIANGLES);
    for (int column = 0; column < columns; ++column) {
        const int j = column + 1;
        glVertex3f(0, 0, 0);
        rim(j);
        rim(j - 1);
        if (doubleSided) {
            rim(j - 1);
            rim(j);
            glVertex3f(0, 0, 0);
        }
    }
    glEnd();
    glPopMatrix();
}
