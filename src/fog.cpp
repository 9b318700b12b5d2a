/*
 * Puts the fog's values into OpenGL state in update(), and prepares the background in perFrame().
 * The painted background replaces both matrices and leaves lighting, depth test and texturing on
 * units 0 to 2 off, so whatever is drawn next has to set up what it needs of these; only culling
 * is put back.
 */
#include "fog.hpp"

#include "conf.hpp"
#include "gl.hpp"

bool Fog::update() {
    glClearColor(color.x, color.y, color.z, 1);
    const GLfloat fogColor[] = {color.x, color.y, color.z, on ? 1.0f : 0.0f};
    glFogfv(GL_FOG_COLOR, fogColor);
    if (on) {
        glEnable(GL_FOG);
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glHint(GL_FOG_HINT, GL_NICEST);
    } else {
        glDisable(GL_FOG);
    }
    glFogf(GL_FOG_START, near);
    glFogf(GL_FOG_END, far);
    return true;
}

void Fog::perFrame() {
    // Sets the clear value only; the clearing itself is not done here.
    if (!conf->glowOn) {
        glClearColor(color.x, color.y, color.z, 1);
        return;
    }
    glDisable(GL_DEPTH_TEST);
    // Unit 0 comes last so that it is the active one afterwards.
    for (GLenum unit : {GL_TEXTURE1_ARB, GL_TEXTURE2_ARB, GL_TEXTURE0_ARB}) {
        glActiveTextureARB(unit);
        glDisable(GL_TEXTURE_2D);
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With both matrices reset, corners at 1 and -1 land exactly on the viewport's edges.
    glOrtho(-1, 1, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glColor3f(color.x, color.y, color.z);
    // The quad winds clockwise: culling would drop it wherever the front
    // faces are counter-clockwise.
    const bool culling = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    glBegin(GL_QUADS);
    glTexCoord2f(1, 1);
    glVertex3f(1, 1, 0);
    glTexCoord2f(1, 0);
    glVertex3f(1, -1, 0);
    glTexCoord2f(0, 0);
    glVertex3f(-1, -1, 0);
    glTexCoord2f(0, 1);
    glVertex3f(-1, 1, 0);
    glEnd();
    if (culling) glEnable(GL_CULL_FACE);
}
