/*
 * Softens the finished frame in two passes that share a pair of square textures and their side
 * length. The first pass draws a blurred, quarter-size picture into the window and copies it out;
 * the second clears the window and mixes that copy with the sharp one. The size update has to run
 * before either pass, since all texture coordinates are fractions of the side.
 */
#include "blur.hpp"

#include "DrawMaterials.hpp"
#include "conf.hpp"
#include "hardware.hpp"
#include "postEffect.hpp"
#include "shader.hpp"
#include "texture.hpp"

GLuint glRBlurBase = 0;
GLuint glRBlurBuffer = 0;
int rBlurTexX = 0, rBlurTexY = 0;
int fullblur = 0, simpleblend = 0;

namespace {

OversizeGuard oversize("blur");

// Built-in defaults stand in while no configuration exists, so callers need no null check.
const Conf& blurSettings() {
    static const Conf defaults;
    return conf ? *conf : defaults;
}

}  // namespace

bool blurInit() {
    if (!hardware.fragmentProgram) return true;
    // The two buffers of this side are made when a blur is first drawn
    // (updateBlurBufferSize): a frame without one does not wait for them.
    rBlurTexX = rBlurTexY = 1024;
    fullblur = shader.addFragmentFile(Path("shaders/fullblur.fp"), "");
    simpleblend = shader.addFragmentFile(Path("shaders/simpleblend.fp"), "");
    return true;
}

void updateBlurBufferSize() {
    if (!hardware.fragmentProgram) return;
    if (glRBlurBase == 0) {
        glRBlurBase = static_cast<GLuint>(renderTargetTexture(rBlurTexX, rBlurTexY));
        glRBlurBuffer = static_cast<GLuint>(renderTargetTexture(rBlurTexX, rBlurTexY));
    }
    const int side = effectBufferSide(rBlurTexX, postEffectWidth(), postEffectHeight());
    if (side == rBlurTexX) return;
    remakeBuffers("blur buffer resized to ", side, glRBlurBase, &glRBlurBuffer);
    // Stored only after the remake: the test above compares against it, and both passes divide by
    // it.
    rBlurTexX = rBlurTexY = side;
}

void doRBlurRESIZE() {
    if (!hardware.fragmentProgram) return;
    const int w = postEffectWidth(), h = postEffectHeight();
    beginDownsample(glRBlurBase);
    shader.set(fullblur);
    shader.localParameterFragment(0, blurSettings().blurSize * 0.01f);

    // The top-left quarter of the window, the copy upside down.
    const float tx = static_cast<float>(w) / rBlurTexX, ty = static_cast<float>(h) / rBlurTexY;
    drawEffectQuad(
        {{0, 0, 0, 0, 0, 0}, {0.25f, 0, tx, 0, 0, 0}, {0.25f, -0.25f, tx, ty, 0, 0}, {0, -0.25f, 0, ty, 0, 0}}, false);
    glBindTexture(GL_TEXTURE_2D, glRBlurBuffer);
    // Copies the whole window, so the quarter keeps its place at the top left. This must happen
    // before drawBlur clears the window.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
}

void drawBlur() {
    const Conf& settings = blurSettings();
    // Written as a negated comparison so that a NaN alpha also skips the effect.
    if (!hardware.fragmentProgram || !settings.blurOn || !(settings.blurAlpha > 0)) return;
    int w, h;
    if (!beginPass(oversize, updateBlurBufferSize, glRBlurBase, w, h)) return;
    doRBlurRESIZE();

    clearBlack();
    glDisable(GL_BLEND);
    shader.set(simpleblend);
    shader.localParameterFragment(0, settings.blurAlpha);
    for (int unit = 2; unit < 8; ++unit) unitOff(unit, true, true);
    bindOnUnit(0, glRBlurBuffer);
    bindOnUnit(1, glRBlurBase);
    activeUnit(0);

    // Unit 0 reads the top-left quarter of the second copy, upright again;
    // unit 1 the sharp copy, upright.
    const float tx = static_cast<float>(w) / rBlurTexX, ty = static_cast<float>(h) / rBlurTexY;
    // Texture rows count from the bottom, so the quarter fills the top fourth of the copied
    // height: with h = 600 and a side of 1024, v runs from 0.439 (row 450) to 0.586 (row 600). The
    // quad's top edge takes the lower value, which undoes the flip of the first pass.
    drawEffectQuad({{0, 0, 0, 0.75f * ty, 0, ty},
                    {1, 0, 0.25f * tx, 0.75f * ty, tx, ty},
                    {1, -1, 0.25f * tx, ty, tx, 0},
                    {0, -1, 0, ty, 0, 0}},
                   true);
    shader.reset();
    endPass();
}
