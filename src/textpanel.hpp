#pragma once

// A text label of the screen: a text in one of the font table's fonts,
// stretched into a box given in window pixels or in fractions of the window
// (or of a centred reference area of a fixed aspect), aligned left, right or
// centred, tinted and optionally clipped; draw() records the box it used so
// that the overlay's picking can hit it.
//
// Window pixels: W x H is the current window size, x from 0 at the left edge,
// y from 0 at the top edge down to -H (the frame text is drawn in).

#include <vector>

#include "HelperLibString.hpp"
#include "Types.hpp"
#include "screenLayout.hpp"
#include "textLayout.hpp"

class Font;

class TextPanel {
public:
    FloatVector2d textSize;  // the text's size measured by the last setText
    float measuredSpacing = 1.0f;
    float measuredLeading = 1.0f;
    ScissorRect scissorRect;  // GL window pixels, or fractions with percent
    bool scissorOn = false;
    FloatVector3d screenPos;  // written by draw: left, top, depth
    FloatVector2d screenSize;
    bool clickable = true;
    float smartCenter = 1.0f;  // aspect of the reference area with percent; 0 the window
    void (*mouseLDownCallback)() = nullptr;
    void (*mouseLUpCallback)() = nullptr;
    bool mouseover = false;  // set by the overlay's picking
    bool visible = true;
    bool center = false;  // centred in the window whatever pos says
    bool percent = false;
    bool keepAspectRatio = false;
    String caption;
    String name;
    String align;        // "center", "right", anything else left
    int fontIndex = -1;  // -1: the font Lua chose as default
    Color color;
    FloatVector3d pos;  // the box's top-left corner (y up) and its depth
    FloatVector2d scale{100, 100};

    // Sets the text and measures it: scale becomes its size (with percent and
    // an earlier measurement, in the earlier proportion of pixels to scale).
    void setText(String s);
    // The font of that name; a console line and no change for none.
    void setFont(String fontName);
    void scissor(float x, float y, float w, float h);
    void draw();

    // The font setText measures with: fontIndex, or the Lua default for -1.
    int measuringFont() const;

    // The box draw lays the text into, before alignment: left, top, width,
    // height in a W x H window, for a text of that measured size.
    struct Box {
        float x, y, w, h;
    };
    Box layout(float width, float height, FloatVector2d measured) const;

private:
    // The text laid out, and measured, for the font, the text and the
    // alignment it was made for; made again when any of them changed.
    struct Laid {
        bool made = false;
        const Font* font = nullptr;
        unsigned long revision = 0;
        float spacing = 0, leading = 0;
        String caption;
        int alignment = 0;
        TextLayout lines;
        FloatVector2d measured, smart;
        std::vector<float> lineWidths;  // of each line with "right" alignment
    } laid;
    const Laid& laidOut(int fontIndex, Font& font, int alignment);
};
