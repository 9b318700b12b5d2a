#include "screenLayout.hpp"

#include "gl.hpp"

#include <algorithm>

#include "conf.hpp"
#include "script.hpp"

float overlayWidth() { return conf ? conf->eyeTextureWidth : 0; }
float overlayHeight() { return conf ? conf->eyeTextureHeight : 0; }

float windowPixelWidth() { return static_cast<float>(conf ? conf->currentWidth : Conf().currentWidth); }
float windowPixelHeight() { return static_cast<float>(conf ? conf->currentHeight : Conf().currentHeight); }

FrameArea referenceArea(float width, float height, float aspect) {
    if (aspect != 0 && width / aspect > height) return {(width - height * aspect) / 2, 0, height * aspect, height};
    if (aspect != 0 && aspect * height > width) return {0, -(height - width / aspect) / 2, width, width / aspect};
    return {0, 0, width, height};
}

void keepAspect(float& w, float& h, float across, float down) {
    const float aspect = across / down;
    const bool boxWider = w > h * aspect;
    if (boxWider ? across > down : down > across)
        w = h * aspect;
    else
        h = w / aspect;
}

ScissorBox scissorBox(ScissorRect rect, bool percent, float aspect, float width, float height, bool flipY) {
    rect.w = std::max(rect.w, 0.0f);
    rect.h = std::max(rect.h, 0.0f);
    if (percent) {
        const FrameArea area = referenceArea(width, height, aspect);
        rect = {area.x + rect.x * area.w, area.y + rect.y * area.h, rect.w * area.w, rect.h * area.h};
        flipY = true;
    }
    const float bottom = flipY ? height + rect.y - rect.h : rect.y;
    // Truncated toward zero; values beyond an int saturate.
    return {luaNumberToInt(rect.x), luaNumberToInt(bottom), luaNumberToInt(rect.w), luaNumberToInt(rect.h)};
}

void applyScissor(const ScissorBox& box) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x, box.y, box.w, box.h);
}
