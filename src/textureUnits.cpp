/*
 * Switches texturing state off unit by unit, with the unit count read from the driver so that
 * units beyond it are left alone.
 */
#include "textureUnits.hpp"

#include "gl.hpp"

#include <algorithm>

#include "GlRecording.hpp"

int textureUnitCount() {
    static GLint units = 0;
    if (units == 0) {
        // Needs a current OpenGL context, because the first answer is kept for later calls.
        glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
        if (units < 1) units = 1;
    }
    return units;
}

bool activeUnit(int unit) {
    if (unit >= textureUnitCount()) return false;
    glRec::ActiveTextureARB(GL_TEXTURE0_ARB + unit);
    return true;
}

void unitOff(int unit, bool cubeMap, bool texture2d) {
    if (!activeUnit(unit)) return;
    if (cubeMap) glRec::Disable(GL_TEXTURE_CUBE_MAP);
    if (texture2d) glRec::Disable(GL_TEXTURE_2D);
}

void textureGenerationOff(bool q) {
    glRec::Disable(GL_TEXTURE_GEN_S);
    glRec::Disable(GL_TEXTURE_GEN_T);
    glRec::Disable(GL_TEXTURE_GEN_R);
    if (q) glRec::Disable(GL_TEXTURE_GEN_Q);
}

void texture2dOff(int first, int last) {
    // With 4 units, a range of 1 to 7 ends at 3; unit 0 is active afterwards.
    for (GLint unit = first; unit <= std::min<GLint>(textureUnitCount() - 1, last); ++unit) {
        glActiveTextureARB(GL_TEXTURE0_ARB + static_cast<GLenum>(unit));
        glDisable(GL_TEXTURE_2D);
    }
    glActiveTextureARB(GL_TEXTURE0_ARB);
}
