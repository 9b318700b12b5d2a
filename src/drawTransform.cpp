/*
 * Composes a placement on the current matrix: vertices are scaled first, then turned about x, y,
 * z, then moved.
 */
#include "drawTransform.hpp"

#include "gl.hpp"

void glTranslateRotateScale(const FloatVector3d& pos, const FloatVector3d& rot, const FloatVector3d& scale) {
    glTranslatef(pos.x, pos.y, pos.z);
    glRotatef(rot.z, 0, 0, 1);
    glRotatef(rot.y, 0, 1, 0);
    glRotatef(rot.x, 1, 0, 0);
    glScalef(scale.x, scale.y, scale.z);
}
