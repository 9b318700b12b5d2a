#pragma once

// A text laid out in a font: the lines drawing cuts it into (fontTextLines),
// each line's glyphs as textured quads placed from the line's start, where
// the font's glyph lists would draw them, in the font's pixels (y up). Drawn
// from vertex arrays, a line under the matrix Font::print gives it, and of
// each line only the glyphs that can reach the window (or the scissor box
// while the scissor test is on): the rest would draw nothing. So a long text
// costs what its visible part does once it is laid out.

#include <cstddef>
#include <vector>

#include "HelperLibString.hpp"
#include "Types.hpp"

class Font;

// The area that can show anything, in the overlay's window pixels (x right
// from the left edge, y up from the top edge): the window, cut to the scissor
// box when the scissor test is on.
struct TextClip {
    float left, right, bottom, top;
};
TextClip currentTextClip(float windowWidth, float windowHeight);

class TextLayout {
public:
    // Appends the lines of text as drawing cuts them, with the font's glyphs
    // and pen advance as its lists have them.
    void add(const Font& font, const String& text);
    void clear();
    size_t lineCount() const { return lines_.size(); }

    // Draws line j with its start at (x, y, z) scaled by rescale, as one
    // line of Font::print (the font's drawing state set around it).
    void drawLine(size_t j, float x, float y, float z, FloatVector2d rescale, const TextClip& clip) const;
    // The texture coordinate the last glyph of the text leaves current, as
    // its list would; false for a text without glyphs.
    bool lastTexCoord(float (&st)[2]) const;

private:
    struct Line {
        size_t first = 0;  // its first glyph
        size_t count = 0;
        // How far its glyphs' ink reaches from each glyph's pen, and in y.
        float inkLeft = 0, inkRight = 0, inkBottom = 0, inkTop = 0;
        bool pensAscend = true;  // the pen never goes back along the line
    };
    std::vector<Line> lines_;
    std::vector<float> pens_;      // each glyph's pen
    std::vector<float> vertices_;  // each glyph's four corners: s, t, x, y
};
