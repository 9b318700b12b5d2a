#include "RoundShape.hpp"

#include "gl.hpp"

void RoundShape::pushTransform() const {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(position.x, position.y, position.z);
    glRotatef(rotation.z, 0, 0, 1);
    glRotatef(rotation.y, 0, 1, 0);
    glRotatef(rotation.x, 1, 0, 0);
    glScalef(scale.x, scale.y, scale.z);
}

float RoundShape::theta(int j) const { return extent.x / 360 * (j * (360 / detail.x)); }
