/*
 * Carries the steps that full-screen effects have in common, from choosing a buffer size to
 * drawing a textured quad. A pass starts with beginPass, which checks the window, lets the effect
 * resize its textures, copies the frame and sets the projection; after the effect has drawn,
 * endPass restores the winding. The matrices are overwritten, not pushed, so later drawing has to
 * load its own.
 */
#include "postEffect.hpp"

#include "DrawMaterials.hpp"
#include "Log.hpp"
#include "conf.hpp"
#include "shader.hpp"
#include "texture.hpp"

int glowBufferSide(float a, float b) {
    // Extents of 700 and 500 fail at 256 and 512 and get 1024.
    for (int side = 256; side <= postEffectMaxSide; side *= 2)
        if (a <= side && b <= side) return side;
    return 0;
}

int effectBufferSide(int current, int w, int h) {
    int needed = 4096;
    if (w <= 1024 && h <= 1024)
        needed = 1024;
    else if (w <= 2048 && h <= 2048)
        needed = 2048;
    // A larger buffer serves a smaller window, except that the 1024 class
    // takes its own size back.
    if (current < needed || (needed == 1024 && current > 1024)) return needed;
    // A 4096 buffer stays for a 1500 x 900 window, which needs only 2048, but an 800 x 600 window
    // brings it back to 1024. A current side of 0 is below each class, so it leads to a new
    // buffer.
    return current;
}

int postEffectWidth() { return conf ? conf->currentWidth : Conf().currentWidth; }
int postEffectHeight() { return conf ? conf->currentHeight : Conf().currentHeight; }

bool OversizeGuard::fits(int w, int h) {
    if (w <= postEffectMaxSide && h <= postEffectMaxSide) {
        // A window that fits arms the log line again for the next time it grows too large.
        reported = false;
        return true;
    }
    if (!reported) logs()[logRenderer].write(String(name) + " skipped: window larger than 4096 pixels");
    reported = true;
    return false;
}

void remakeBuffers(const char* logText, int side, GLuint& first, GLuint* second) {
    logs()[logRenderer].write(String(logText) + String(side));
    for (GLuint* name : {&first, second}) {
        if (!name) continue;
        if (*name != 0) glDeleteTextures(1, name);
        *name = static_cast<GLuint>(renderTargetTexture(side, side));
    }
}

void clampLinear() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void copyFrame(GLuint name, int w, int h) {
    for (int unit = 1; unit <= 4; ++unit) unitOff(unit, false, true);
    activeUnit(0);
    glBindTexture(GL_TEXTURE_2D, name);
    glViewport(0, 0, w, h);
    glDisable(GL_BLEND);
    clampLinear();
    // Only a corner of the square is filled: 800 x 600 in a 1024 buffer ends at s 0.78125 and t
    // 0.5859375.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
}

void postEffectProjection() {
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, -1, 0, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    // The level's fog would tint the quads drawn without a program.
    glDisable(GL_FOG);
    glFrontFace(GL_CW);
}

void endPass() { glFrontFace(GL_CCW); }

void plainTextureUnits() {
    shader.reset();
    for (int unit = 0; unit < 2; ++unit) {
        activeUnit(unit);
        textureGenerationOff(true);
        unitOff(unit, true, unit == 1);
    }
    for (int unit = 2; unit < 8; ++unit) unitOff(unit, true, true);
    activeUnit(0);
    glEnable(GL_TEXTURE_2D);
}

bool beginPass(OversizeGuard& guard, void (*resize)(), const GLuint& copy, int& w, int& h) {
    w = postEffectWidth();
    h = postEffectHeight();
    // A refusal comes before the winding is changed, so a false return needs no endPass.
    if (!guard.fits(w, h)) return false;
    resize();
    copyFrame(copy, w, h);
    postEffectProjection();
    return true;
}

void beginDownsample(GLuint source) {
    plainTextureUnits();
    // This wipes the window, so the frame has to be copied before.
    clearBlack();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, source);
}

void clearBlack() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void bindOnUnit(int unit, GLuint name) {
    // Going on without the unit would change the bindings of another one.
    if (!activeUnit(unit)) return;
    textureGenerationOff(true);
    glDisable(GL_TEXTURE_CUBE_MAP);
    glBindTexture(GL_TEXTURE_2D, name);
}

void drawEffectQuad(const QuadCorner (&corners)[4], bool secondSet) {
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    for (const QuadCorner& c : corners) {
        // glVertex3f takes the coordinates current at its call, so they have to be set first.
        glMultiTexCoord2fARB(GL_TEXTURE0_ARB, c.s0, c.t0);
        if (secondSet) glMultiTexCoord2fARB(GL_TEXTURE1_ARB, c.s1, c.t1);
        glVertex3f(c.x, c.y, 0);
    }
    glEnd();
}
