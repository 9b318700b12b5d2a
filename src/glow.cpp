/*
 * Draws the glow in two steps: drawGlow has the frame copy prepared, doBlurRESIZE shrinks and
 * blurs it into the second texture, and a last full-window quad feeds both to the exposure
 * program. The texture sides are shared by all steps and divide the texture coordinates, so sizing
 * has to come before any drawing.
 */
#include "glow.hpp"

#include "DrawMaterials.hpp"
#include "DrawMisc.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "hardware.hpp"
#include "level.hpp"
#include "postEffect.hpp"
#include "shader.hpp"

GLuint glBlurBase = 0;
GLuint glBlurBuffer = 0;
int blurTexX = 0, blurTexY = 0;
int blurBlurTexX = 0, blurBlurTexY = 0;
int fastblur = -1;
int exposure = -1;
// Sizes the blurred texture only. The quad, the copy and the coordinates below use 0.25 as a
// literal, so a change here must be made there too.
float glowRescaleFac = 0.25f;

namespace {

OversizeGuard oversize("glow");

// Falls back to default settings while conf is null.
Conf& glowSettings() {
    static Conf defaults;
    return conf ? *conf : defaults;
}

// The sampling bounds of the blur (locals 0 and 2, upper and lower) for a
// copy that fills tx x ty of its texture: inside the letterboxed picture, so
// the bars do not bleed into it.
void uploadBlurBounds(int w, int h, float tx, float ty) {
    if (!glowSettings().widescreenOn || wholeWindowView) {
        // A 1280-pixel-wide window in a texture of side 2048 gives tx 0.625 and an upper bound of
        // 0.615, just inside the filled part.
        shader.localParameterFragment(0, tx - 0.01, ty - 0.01, 0, 0);
        shader.localParameterFragment(2, 0, 0, 0, 0);
        return;
    }
    Camera whole;
    const Box2d view = level && level->camera ? level->camera->getViewport() : whole.getViewport();
    // Viewport pixels become a share of the window, then of the texture: minY 90 of 720 with ty
    // 0.5 gives 0.0625, and 0.0685 after the inset.
    shader.localParameterFragment(0, view.maxX / w * tx - 0.006, view.maxY / h * ty - 0.006, 0, 0);
    shader.localParameterFragment(2, view.minX / w * tx + 0.006, view.minY / h * ty + 0.006, 0, 0);
}

}  // namespace

bool glowInit() {
    if (!hardware.fragmentProgram) return true;
    // Side 0 makes the next updateGlowBufferSize build the textures anew, whatever size they had.
    blurTexX = blurTexY = 0;
    blurBlurTexX = blurBlurTexY = 0;
    fastblur = shader.addFragmentFile(Path("shaders/fastblur.fp"), "");
    exposure = shader.addFragmentFile(Path("shaders/exposure.fp"), "");
    return true;
}

void updateGlowBufferSize() {
    if (!hardware.fragmentProgram) return;
    const float w = static_cast<float>(postEffectWidth()), h = static_cast<float>(postEffectHeight());
    // A result of 0 keeps the present texture and side.
    const int copy = glowBufferSide(w, h);
    if (copy != 0 && copy != blurTexX) {
        remakeBuffers("glow buffer resized to ", copy, glBlurBase);
        blurTexX = blurTexY = copy;
    }
    const int blurred = glowBufferSide(w * glowRescaleFac, h * glowRescaleFac);
    if (blurred != 0 && blurred != blurBlurTexX) {
        remakeBuffers("glow blur buffer resized to ", blurred, glBlurBuffer);
        blurBlurTexX = blurBlurTexY = blurred;
    }
}

void doBlurRESIZE() {
    if (!hardware.fragmentProgram) return;
    const int w = postEffectWidth(), h = postEffectHeight();
    beginDownsample(glBlurBase);
    shader.set(fastblur);
    const float step = glowSettings().glowSize * 0.05f;
    // With glowSize 1 in a 1600 by 800 window this sends 0.025 and 0.05.
    shader.localParameterFragment(1, step * h / w, step, 0, 0);
    const float tx = static_cast<float>(w) / blurTexX, ty = static_cast<float>(h) / blurTexY;
    uploadBlurBounds(w, h, tx, ty);

    // The lower-left quarter of the window, the copy upside down.
    drawEffectQuad(
        {{0, -0.75f, 0, 0, 0, 0}, {0.25f, -0.75f, tx, 0, 0, 0}, {0.25f, -1, tx, ty, 0, 0}, {0, -1, 0, ty, 0, 0}},
        false);
    // Takes the pixels the quad has just filled, 320 by 180 of a 1280 by 720 window, so it must
    // run before the window is cleared again.
    glBindTexture(GL_TEXTURE_2D, glBlurBuffer);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, static_cast<int>(w * 0.25), static_cast<int>(h * 0.25));
    clearBlack();
}

void drawGlow() {
    const Conf& settings = glowSettings();
    // The negated comparison also turns away a NaN exposure.
    if (!hardware.fragmentProgram || !(settings.glowExposure > 0)) return;
    int w, h;
    if (!beginPass(oversize, updateGlowBufferSize, glBlurBase, w, h)) return;
    glBindTexture(GL_TEXTURE_2D, glBlurBuffer);
    clampLinear();

    doBlurRESIZE();
    clearBlack();
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);

    plainTextureUnits();
    glDisable(GL_BLEND);
    bindOnUnit(0, glBlurBuffer);
    bindOnUnit(1, glBlurBase);
    activeUnit(0);
    shader.set(exposure);
    // Exposure is above 0 here, so k stays below 1: an exposure of 3 gives 0.25.
    const float k = 1 / (settings.glowExposure + 1);
    shader.localParameterFragment(0, k, k, k, 0);

    // Unit 1 shows the copy upright; unit 0 turns the upside-down blurred
    // image upright again.
    const float tx = static_cast<float>(w) / blurTexX, ty = static_cast<float>(h) / blurTexY;
    // Limits unit 0 to the part the blur filled: 320 pixels in a side of 512 end at 0.625.
    const float bx = w * 0.25f / blurBlurTexX, by = h * 0.25f / blurBlurTexY;
    drawEffectQuad({{0, 0, 0, 0, 0, ty}, {1, 0, bx, 0, tx, ty}, {1, -1, bx, by, tx, 0}, {0, -1, 0, by, 0, 0}}, true);
    shader.reset();
    // Comes after the reset so that the panel is not drawn through the exposure program.
    if (settings.widescreenOn) drawWidescreenPanel(20);
    endPass();
}
