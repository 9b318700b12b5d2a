/*
 * Puts OpenGL into the plain coloured state that shapes draw in, and supplies the window size and
 * whole step counts they work from.
 */
#include "ShapeState.hpp"

#include "gl.hpp"

#include <algorithm>
#include <climits>

#include "conf.hpp"
#include "shader.hpp"
#include "textureUnits.hpp"

namespace {

void untexture(GLint unit, bool cubeMapsToo) {
    glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    glDisable(GL_TEXTURE_2D);
    if (cubeMapsToo) glDisable(GL_TEXTURE_CUBE_MAP);
}

}  // namespace

void shapeTextureState(bool cubeMapsToo) {
    // Only the units the hardware has; asking for more is an OpenGL error.
    for (GLint unit = 1; unit <= std::min<GLint>(textureUnitCount() - 1, 6); ++unit) untexture(unit, cubeMapsToo);
    untexture(0, cubeMapsToo);
    shader.reset();
}

void shapeState(const Color& colour, bool cubeMapsToo) {
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glColor4f(colour.r, colour.g, colour.b, colour.a);
    shapeTextureState(cubeMapsToo);
}

// Before conf is set, a default-built Conf supplies the size.
float shapeWindowWidth() { return static_cast<float>(conf ? conf->currentWidth : Conf().currentWidth); }

float shapeWindowHeight() { return static_cast<float>(conf ? conf->currentHeight : Conf().currentHeight); }

int wholeSteps(float detail) {
    // The negated test sends NaN to 0 as well; 2.9 gives 2. Values too large for an int are capped
    // first, because converting them would be undefined.
    if (!(detail >= 1)) return 0;
    return detail >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(detail);
}
