#include "framebufferEffect.hpp"

#include "DrawMaterials.hpp"
#include "conf.hpp"
#include "hardware.hpp"
#include "postEffect.hpp"
#include "shader.hpp"
#include "texture.hpp"

GLuint FBglRBlurBase = 0;
int FBrBlurTexX = 0, FBrBlurTexY = 0;
int fbShader = -1;
int FBlayer1 = 0, FBlayer2 = 0, FBlayer3 = 0, FBlayer4 = 0, FBlayer5 = 0;

namespace {

OversizeGuard oversize("framebuffer effect");
// The path of the last program that failed to load; it is not tried again.
String failedProgram;

int* const layerTextures[5] = {&FBlayer1, &FBlayer2, &FBlayer3, &FBlayer4, &FBlayer5};

const String& layerPath(const Conf& settings, int layer) {
    const String* paths[5] = {&settings.framebufferEffectLayer1, &settings.framebufferEffectLayer2,
                              &settings.framebufferEffectLayer3, &settings.framebufferEffectLayer4,
                              &settings.framebufferEffectLayer5};
    return *paths[layer - 1];
}

// The program and, with it, the layers that are set; a texture a layer held
// from an earlier try is deleted first.
void loadProgram(const Conf& settings) {
    const String& path = settings.framebufferEffectProgram;
    fbShader = shader.addFragmentFile(Path(path), "");
    failedProgram = fbShader == -1 ? path : String();
    for (int layer = 1; layer <= 5; ++layer) {
        int& name = *layerTextures[layer - 1];
        if (name > 0) {
            const GLuint old = static_cast<GLuint>(name);
            glDeleteTextures(1, &old);
            name = 0;
        }
        if (!layerPath(settings, layer).empty()) name = texture.loadNoMip(Path(layerPath(settings, layer)));
    }
}

// A layer's unit: its texture bound when the layer is set (nothing usable for
// one that failed to load), else texturing off.
void layerUnit(const Conf& settings, int layer) {
    if (layerPath(settings, layer).empty()) {
        unitOff(layer, true, true);
        return;
    }
    const int name = *layerTextures[layer - 1];
    bindOnUnit(layer, name > 0 ? static_cast<GLuint>(name) : 0);
}

}  // namespace

void updateFBufferSize() {
    if (!hardware.fragmentProgram) return;
    const int side = effectBufferSide(FBrBlurTexX, postEffectWidth(), postEffectHeight());
    if (side == FBrBlurTexX) return;
    remakeBuffers("FB buffer resized to ", side, FBglRBlurBase);
    FBrBlurTexX = FBrBlurTexY = side;
}

void drawFramebufferEffect() {
    if (!hardware.fragmentProgram || !conf || !conf->framebufferEffectOn) return;
    const Conf& settings = *conf;
    int w, h;
    if (!beginPass(oversize, updateFBufferSize, FBglRBlurBase, w, h)) return;
    clearBlack();
    glDisable(GL_BLEND);

    if (!settings.framebufferEffectProgram.empty()) {
        shader.reset();
        if (fbShader == -1 && settings.framebufferEffectProgram != failedProgram) loadProgram(settings);
        shader.set(fbShader);
        const FloatVector4d* parameters[5] = {
            &settings.framebufferEffectParameter0, &settings.framebufferEffectParameter1,
            &settings.framebufferEffectParameter2, &settings.framebufferEffectParameter3,
            &settings.framebufferEffectParameter4};
        for (unsigned int i = 0; i < 5; ++i) shader.localParameterFragment(i, *parameters[i]);
    }

    for (int layer = 2; layer <= 5; ++layer) layerUnit(settings, layer);
    for (int unit = 6; unit < 8; ++unit) unitOff(unit, true, true);
    layerUnit(settings, 1);
    bindOnUnit(0, FBglRBlurBase);

    // Unit 0 shows the copy upright; unit 1 spans its layer once.
    const float tx = static_cast<float>(w) / FBrBlurTexX, ty = static_cast<float>(h) / FBrBlurTexY;
    drawEffectQuad({{0, 0, 0, ty, 0, 0}, {1, 0, tx, ty, 1, 0}, {1, -1, tx, 0, 1, 1}, {0, -1, 0, 0, 0, 1}}, true);
    shader.reset();
    endPass();
}
