// Measuring text with a font whose glyphs are set by hand: blank lines, tabs,
// edge glyphs, zero-size glyphs at a line's end, whole-pixel line positions and
// the bytes without a glyph. The font names no file, so nothing is built and no
// GL context is needed.

#include <gtest/gtest.h>

#include "TextFont.hpp"

namespace {

// Glyphs of a 13-pixel font: a and c sit 2 below the line's top and are 7
// tall, b reaches the top, g hangs 3 below the others, W is far wider than
// its advance, and the space is a single point.
Font handMadeFont() {
    Font font;
    font.file = Path("");
    font.tallestGlyph = 13;
    auto set = [&](char c, float advance, float offsetX, float offsetY, int width, int height) {
        FontGlyph& g = font.glyphs[static_cast<unsigned char>(c)];
        g.advance = advance;
        g.offsetX = offsetX;
        g.offsetY = offsetY;
        g.width = width;
        g.height = height;
    };
    set('a', 6, 0, -2, 5, 7);
    set('b', 6, 1, 0, 4, 9);
    set('c', 6, 0, -2, 5, 7);
    set('g', 6, 0, -2, 5, 10);
    set('W', 6, -50, 0, 200, 9);
    set(' ', 6, 0, -5, 0, 0);
    return font;
}

struct Sizes {
    float x, y;
};

TEST(FontMeasure, SizesOfTexts) {
    Font font = handMadeFont();
    struct Case {
        const char* text;
        Sizes size, smart, displacement;
    };
    // "abc": a spans x 0..5, b 7..11, c 12..17; the ink runs from y -2 (a
    // line's top at 0) to -9.
    const Case cases[] = {
        {"", {0, 0}, {0, 0}, {0, 0}},
        {"abc", {17, 9}, {17, 13}, {17, 9}},
        // Blank lines at the end take no room, not even in the smart height.
        {"abc\n\n", {17, 9}, {17, 13}, {17, 9}},
        // A blank first line is trimmed from the size but counts as a line.
        {"\nabc", {17, 9}, {17, 26}, {17, 9}},
        {"\n\n", {0, 0}, {0, 0}, {0, 0}},
        // Two lines: the second's ink ends 13 + 9 below the top.
        {"abc\nab", {17, 22}, {17, 26}, {17, 22}},
        // A tab at index 0 is four spaces (c then starts at 24), one at index 3 is one.
        {"\tc", {29, 7}, {29, 13}, {29, 9}},
        {"abc\tc", {29, 9}, {29, 13}, {29, 9}},
        // The zero-size space at the line's end counts as its single point (x 6).
        {"a ", {6, 7}, {6, 13}, {6, 9}},
        // W inside a middle line is no edge glyph (the smart width measures
        // each line alone, where it is); g at the end of the last line is.
        {"a\naWa\na", {17, 33}, {200, 39}, {17, 35}},
        {"a\nag", {11, 23}, {11, 26}, {11, 25}},
        // Bytes without a glyph are skipped.
        {"a\xc3\xa9"
         "b",
         {11, 9},
         {11, 13},
         {11, 9}},
    };
    for (const Case& c : cases) {
        const FloatVector2d size = font.getSize(c.text);
        const FloatVector2d smart = font.getSizeSmart(c.text);
        const FloatVector2d displacement = font.getDisplacement(c.text);
        EXPECT_EQ(size.x, c.size.x) << c.text;
        EXPECT_EQ(size.y, c.size.y) << c.text;
        EXPECT_EQ(smart.x, c.smart.x) << c.text;
        EXPECT_EQ(smart.y, c.smart.y) << c.text;
        EXPECT_EQ(displacement.x, c.displacement.x) << c.text;
        EXPECT_EQ(displacement.y, c.displacement.y) << c.text;
    }
}

TEST(FontMeasure, LinesStartAtWholePixels) {
    Font font = handMadeFont();
    font.leading = 1.5f;
    // Lines 19.5 apart start at y 0, -19 and -39: the third a's ink ends at
    // -39 - 2 - 7.
    EXPECT_EQ(font.getDisplacement("a\na\na").y, 48);
    EXPECT_EQ(font.getDisplacement("a\na").y, 28);
    EXPECT_EQ(font.getSizeSmart("a\na\na").y, 58.5f);
}

TEST(FontMeasure, TextLinesAsDrawn) {
    const std::vector<std::string> lines = fontTextLines("ab\tc\n\td\x80\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "ab  c");
    EXPECT_EQ(lines[1], "    d");
    EXPECT_EQ(lines[2], "");
}

}  // namespace
