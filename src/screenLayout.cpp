/*
 * Places the window-shaped overlay in whatever is being drawn: the window itself, or a centred
 * part of an eye's picture while drawingEye is set. overlayArea picks that rectangle; applyScissor
 * maps boxes from window pixels into it and scissorInOverlayFrame maps them back, so the two must
 * use the same area and scales.
 */
#include "screenLayout.hpp"

#include "gl.hpp"

#include <algorithm>

#include "conf.hpp"
#include "riftDevice.hpp"
#include "script.hpp"

namespace {

// An eye's picture is being drawn, and both it and the window have a size.
bool shownInAnEye() {
    return drawingEye && recommenedTex0Size.w > 0 && recommenedTex0Size.h > 0 && windowPixelWidth() > 0 &&
           windowPixelHeight() > 0;
}

}  // namespace

float windowPixelWidth() { return static_cast<float>(conf ? conf->currentWidth : Conf().currentWidth); }
float windowPixelHeight() { return static_cast<float>(conf ? conf->currentHeight : Conf().currentHeight); }

// The largest centred rectangle of this aspect; aspect 0 means the whole frame. 1920 x 1080 at 4:3
// gives x 240 and 1440 x 1080. In a frame too tall y is negative, measured upward from the top.
FrameArea referenceArea(float width, float height, float aspect) {
    if (aspect != 0 && width / aspect > height) return {(width - height * aspect) / 2, 0, height * aspect, height};
    if (aspect != 0 && aspect * height > width) return {0, -(height - width / aspect) / 2, width, width / aspect};
    return {0, 0, width, height};
}

// A landscape shape shrinks one side to fit inside the box, a portrait one grows one side to cover
// it: 200 x 100 becomes 150 x 100 for 3:2, but 200 x 400 for 1:2.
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
    // A flipped y counts upward from the top edge: height 600, y -100 and h 50 give a bottom of
    // 450.
    const float bottom = flipY ? height + rect.y - rect.h : rect.y;
    // Truncated toward zero; values beyond an int saturate.
    return {luaNumberToInt(rect.x), luaNumberToInt(bottom), luaNumberToInt(rect.w), luaNumberToInt(rect.h)};
}

ScissorBox overlayArea() {
    const float width = windowPixelWidth(), height = windowPixelHeight();
    if (!shownInAnEye()) return {0, 0, static_cast<int>(width), static_cast<int>(height)};
    const float eyeWidth = static_cast<float>(recommenedTex0Size.w),
                eyeHeight = static_cast<float>(recommenedTex0Size.h);
    const FrameArea area = referenceArea(eyeWidth, eyeHeight, width / height);
    // The area's top edge (y downward from the picture's top) turned to GL's bottom edge.
    const float bottom = eyeHeight + area.y - area.h;
    return {static_cast<int>(area.x), static_cast<int>(bottom), static_cast<int>(area.w), static_cast<int>(area.h)};
}

void overlayViewport() {
    const ScissorBox area = overlayArea();
    glViewport(area.x, area.y, area.w, area.h);
}

// For a 2000 x 1000 window in a 1000 x 1000 eye the area is 1000 x 500 at 0, 250 and both scales
// are 0.5, so a corner at 200, 100 lands on 100, 300.
void applyScissor(const ScissorBox& box) {
    glEnable(GL_SCISSOR_TEST);
    if (!shownInAnEye()) {
        glScissor(box.x, box.y, box.w, box.h);
        return;
    }
    const ScissorBox area = overlayArea();
    const float sx = area.w / windowPixelWidth(), sy = area.h / windowPixelHeight();
    glScissor(area.x + luaNumberToInt(box.x * sx), area.y + luaNumberToInt(box.y * sy), luaNumberToInt(box.w * sx),
              luaNumberToInt(box.h * sy));
}

void scissorInOverlayFrame(float box[4]) {
    if (!shownInAnEye()) return;
    const ScissorBox area = overlayArea();
    const float sx = windowPixelWidth() / area.w, sy = windowPixelHeight() / area.h;
    box[0] = (box[0] - area.x) * sx;
    box[1] = (box[1] - area.y) * sy;
    box[2] *= sx;
    box[3] *= sy;
}
