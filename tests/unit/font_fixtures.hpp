#pragma once

// Small bitmap font files for the font tests, written with the font tool's own
// writer. Codes 33 to 126 get images whose sizes, offsets and pixels vary with
// the code, so a glyph read from the wrong record or cell shows; the space is
// an empty glyph that advances.

#include <string>

#include "../../tools/kxf_file.hpp"

namespace fontfixture {

// An atlas of width x height pixels (cells width / 8 by height / 16, each at
// least 2 x 2). Solid glyphs are fully covered, which the drawing tests count.
inline kxffile::Font font(int width, int height, bool solid = false) {
    kxffile::Font font;
    font.width = width;
    font.height = height;
    font.plane.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    const int cellWidth = font.cellWidth(), cellHeight = font.cellHeight();
    font.glyphs[' '].advance = 3;
    for (int c = 33; c < 127; ++c) {
        kxffile::Glyph& glyph = font.glyphs[c];
        glyph.width = 1 + c % (cellWidth - 1);
        glyph.height = 1 + c % (cellHeight - 1);
        glyph.offsetX = static_cast<float>(c % 3);
        glyph.offsetY = static_cast<float>(c % 5 + glyph.height);
        glyph.advance = static_cast<float>(glyph.width + 1);
        for (int y = 0; y < glyph.height; ++y)
            for (int x = 0; x < glyph.width; ++x)
                font.at(c, x, y) = solid ? 255 : static_cast<uint8_t>((c * 7 + x * 3 + y * 5) % 255 + 1);
    }
    return font;
}

// The tallest image of a font made by font(): the largest height over the codes.
inline int tallest(const kxffile::Font& font) {
    int most = 0;
    for (const kxffile::Glyph& glyph : font.glyphs) most = glyph.height > most ? glyph.height : most;
    return most;
}

}  // namespace fontfixture
