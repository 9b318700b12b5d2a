/*
 * Turns a panel's caption into scaled glyph quads. draw picks the font, runs setText again when
 * that font's spacing or leading differs from the last measured one, takes the glyphs from
 * laidOut's cache and the target box from layout, then scales the text by box size over measured
 * size. textSize serves only setText's next proportion; draw uses the size kept in the cache. The
 * lines are drawn between the font's startPrinting and endPrinting, with the scissor test already
 * set, because the clip is read from GL's state.
 */
#include "textpanel.hpp"

#include "gl.hpp"

#include <cmath>

#include "Log.hpp"
#include "ScriptConsole.hpp"
#include "Text.hpp"
#include "conf.hpp"

namespace {

// Before conf exists, a default Conf supplies the size.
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
    // With percent, a text 200 wide at scale 0.5 has ratio 400, so a new text 300 wide gets scale
    // 0.75. Otherwise the ratio is 1 and scale is the size in pixels.
    scale = FloatVector2d(textSize.x / ratio.x, textSize.y / ratio.y);
}

void TextPanel::setFont(String fontName) {
    auto found = text.fontNames.find(fontName);
    if (found == text.fontNames.end()) {
        console()->write("Error, no font named '" + fontName + "'");
        return;
    }
    // Nothing is measured here: scale keeps its value, and the next draw fits the new font's text
    // into the same box.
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
    // This may change the box's size, so it comes before centring, which uses half of that size.
    if (keepAspectRatio) keepAspect(box.w, box.h, measured.x, measured.y);
    if (center) {
        box.x = static_cast<float>(static_cast<int>(width) / 2) - box.w / 2;
        box.y = -static_cast<float>(static_cast<int>(height) / 2) + box.h / 2;
    }
    return box;
}

namespace {

enum Alignment { alignLeft, alignCenter, alignRight };

Alignment alignmentOf(const String& align) {
    return align == "center" ? alignCenter : align == "right" ? alignRight : alignLeft;
}

}  // namespace

const TextPanel::Laid& TextPanel::laidOut(int fontIndex, Font& font, int alignment) {
    // make() runs before the comparison, so a revision it changes is noticed in this same draw.
    font.make();
    if (laid.made && laid.font == &font && laid.revision == font.revision && laid.spacing == font.spacing &&
        laid.leading == font.leading && laid.alignment == alignment && laid.caption == caption)
        return laid;
    laid.made = true;
    laid.font = &font;
    laid.revision = font.revision;
    laid.spacing = font.spacing;
    laid.leading = font.leading;
    laid.alignment = alignment;
    laid.caption = caption;
    laid.lines.clear();
    laid.lineWidths.clear();
    laid.measured = text.getSize(fontIndex, caption);
    laid.smart = alignment == alignCenter ? text.getSizeSmart(fontIndex, caption) : FloatVector2d();
    if (alignment == alignRight) {
        // Each line drawn on its own, from its own width left of the box's edge.
        for (const String& line : caption.explode("\n")) {
            // Pushed in step with the lines, as draw reads both by one index.
            laid.lineWidths.push_back(text.getSize(fontIndex, line).x);
            laid.lines.add(font, drawnText(line));
        }
    } else {
        laid.lines.add(font, drawnText(caption));
    }
    return laid;
}

void TextPanel::draw() {
    if (!visible || color.a <= 0) return;
    if (text.fontCount() == 0) {
        logs()[logMain].write("Error, trying to draw a text panel when there are no loaded fonts.");
        return;
    }
    int font = measuringFont();
    // An index without a font falls back to the Lua default for this draw; fontIndex itself stays.
    if (!text.font(font)) font = text.getLuaDefaultFont();
    Font& chosen = *text.font(font);
    // A spacing or leading changed from Lua measures the text again.
    if (!(chosen.spacing == measuredSpacing)) {
        // setText rewrites scale, so this must precede layout, which reads it.
        setText(caption);
        measuredSpacing = chosen.spacing;
    }
    if (!(chosen.leading == measuredLeading)) {
        setText(caption);
        measuredLeading = chosen.leading;
    }

    const float width = static_cast<float>(windowWidth()), height = static_cast<float>(windowHeight());
    if (scissorOn) applyScissor(scissorBox(scissorRect, percent, smartCenter, width, height, false));
    const Alignment alignment = alignmentOf(align);
    const Laid& drawn = laidOut(font, chosen, alignment);
    const FloatVector2d measured = drawn.measured;
    const Box box = layout(width, height, measured);
    const FloatVector2d rescale(box.w / measured.x, box.h / measured.y);
    glColor4f(color.r, color.g, color.b, color.a);

    // The lines as Font::print draws them, all between one setting and
    // putting back of its state.
    const FloatVector2d window = chosen.startPrinting();
    const TextClip clip = currentTextClip(window.x, window.y);
    // Cuts toward zero, so -10.7 becomes -10 and each line starts on a whole pixel.
    auto whole = [](float v) { return std::trunc(v); };
    if (alignment == alignRight) {
        float lineY = 0;
        for (size_t line = 0; line < drawn.lines.lineCount(); ++line) {
            drawn.lines.drawLine(line, whole(box.x - drawn.lineWidths[line]), whole(box.y - lineY), pos.z, rescale,
                                 clip);
            lineY += static_cast<float>(text.leading(font)) * rescale.y;
        }
        // Here box.x is the right edge: at x 500 and width 200 the recorded left is 300.
        screenPos = FloatVector3d(box.x - box.w, box.y, pos.z);
        screenSize = FloatVector2d(box.w, box.h);
    } else {
        // Centred text records the box it drew, centred on the panel's place.
        float x = box.x, y = box.y;
        FloatVector2d size(box.w, box.h);
        // A smart size of 100 x 40 with rescale (2, 1) gives 200 x 40, so a place of (300, -100)
        // moves to (200, -80), the top-left corner.
        if (alignment == alignCenter) {
            size = FloatVector2d(drawn.smart.x * rescale.x, drawn.smart.y * rescale.y);
            x -= size.x / 2;
            y += size.y / 2;
        }
        float lineOffset = 0;
        for (size_t line = 0; line < drawn.lines.lineCount(); ++line) {
            drawn.lines.drawLine(line, whole(x), whole(y - lineOffset), pos.z, rescale, clip);
            lineOffset += chosen.tallestGlyph * chosen.leading * rescale.y;
        }
        screenPos = FloatVector3d(x, y, pos.z);
        screenSize = size;
    }
    float st[2];
    // Drawing from an enabled texture coordinate array leaves GL's current coordinate undefined,
    // so it is set explicitly.
    if (drawn.lines.lastTexCoord(st)) glTexCoord2f(st[0], st[1]);
    chosen.endPrinting();
    // Left on, the test would clip whatever is drawn next.
    if (scissorOn) glDisable(GL_SCISSOR_TEST);
}
