/*
 * Saves the projection and modelview matrices and sets up 2D overlay coordinates; each push needs
 * one matching pop, with matrix pushes in between balanced.
 */
#include "overlayProjection.hpp"

#include "gl.hpp"

void pushOverlayProjection(float width, float height) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, -height, 0, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void popOverlayProjection() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
