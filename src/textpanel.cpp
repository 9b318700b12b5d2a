#include "textpanel.hpp"

#include "gl.hpp"

#include "Log.hpp"
#include "ScriptConsole.hpp"
#include "Text.hpp"
#include "conf.hpp"

namespace {

int windowWidth() { return conf ? conf->currentWidth : Conf().currentWidth; }
int windowHeight() { return conf ? conf->currentHeight : Conf().currentHeight; }

}  // namespace

int TextPanel::measuringFont() const { return fontIndex == -1 ? text.getLuaDefaultFont() : fontIndex; }

void TextPanel::setText(String s) {
    if (text.fontCount() == 0) {
        logs()[logMain].write("Error, could not set text.  No fonts loaded");
        return;
    }
    caption = s;
    FloatVector2d ratio(1, 1);
    // A new text keeps the pixels per unit of scale that the last one had.
    if (percent && textSize.x != 0 && textSize.y != 0)
        ratio = FloatVector2d(textSize.x / scale.x, textSize.y / scale.y);
    textSize = text.getSize(measuringFont(), s);
    scale = FloatVector2d(textSize.x / ratio.x, textSize.y / ratio.y);
}

void TextPanel::setFont(String fontName) {
    auto found = text.fontNames.find(fontName);
    if (found == text.fontNames.end()) {
        console()->write("Error, no font named '" + fontName + "'");
        return;
    }
    fontIndex = found->second;
}

void TextPanel::scissor(float x, float y, float w, float h) {
    scissorRect = {x, y, w, h};
    scissorOn = true;
}

TextPanel::Box TextPanel::layout(float width, float height, FloatVector2d measured) const {
    Box box{pos.x, pos.y, scale.x, scale.y};
    if (percent) {
        const FrameArea area = referenceArea(width, height, smartCenter);
        box = {area.x + pos.x * area.w, area.y + pos.y * area.h, scale.x * area.w, scale.y * area.h};
    }
    if (keepAspectRatio) keepAspect(box.w, box.h, measured.x, measured.y);
    if (center) {
        box.x = static_cast<float>(static_cast<int>(width) / 2) - box.w / 2;
        box.y = -static_cast<float>(static_cast<int>(height) / 2) + box.h / 2;
    }
    return box;
}

void TextPanel::draw() {
    if (!visible || color.a <= 0) return;
    if (text.fontCount() == 0) {
        logs()[logMain].write("Error, trying to draw a text panel when there are no loaded fonts.");
        return;
    }
    int font = measuringFont();
    if (!text.font(font)) font = text.getLuaDefaultFont();
    const Font& chosen = *text.font(font);
    // A spacing or leading changed from Lua measures the text again.
    if (!(chosen.spacing == measuredSpacing)) {
        setText(caption);
        measuredSpacing = chosen.spacing;
    }
    if (!(chosen.leading == measuredLeading)) {
        setText(caption);
        measuredLeading = chosen.leading;
    }

    const float width = static_cast<float>(windowWidth()), height = static_cast<float>(windowHeight());
    if (scissorOn) applyScissor(scissorBox(scissorRect, percent, smartCenter, width, height, false));
    const FloatVector2d measured = text.getSize(font, caption);
    const Box box = layout(width, height, measured);
    const FloatVector2d rescale(box.w / measured.x, box.h / measured.y);
    glColor4f(color.r, color.g, color.b, color.a);

    if (align == "center") {
        const FloatVector2d smart = text.getSizeSmart(font, caption);
        const FloatVector2d drawn(smart.x * rescale.x, smart.y * rescale.y);
        const float left = box.x - drawn.x / 2, top = box.y + drawn.y / 2;
        text.draw2dRescale(font, left, top, pos.z, caption, rescale);
        screenPos = FloatVector3d(left, top, pos.z);
        screenSize = drawn;
    } else if (align == "right") {
        float lineY = 0;
        for (const String& line : caption.explode("\n")) {
            text.draw2dRescale(font, box.x - text.getSize(font, line).x, box.y - lineY, pos.z, line, rescale);
            lineY += static_cast<float>(text.leading(font)) * rescale.y;
        }
        screenPos = FloatVector3d(box.x - box.w, box.y, pos.z);
        screenSize = FloatVector2d(box.w, box.h);
    } else {
        text.draw2dRescale(font, box.x, box.y, pos.z, caption, rescale);
        screenPos = FloatVector3d(box.x, box.y, pos.z);
        screenSize = FloatVector2d(box.w, box.h);
    }
    if (scissorOn) glDisable(GL_SCISSOR_TEST);
}
