#pragma once

// Bitmap font files (".kxf") from glyphs a caller rasterised: the magic
// "KXF1", a 256-byte header that readers skip, the atlas width and height,
// 128 glyph records of 40 bytes (codes 0 to 127) and the atlas's alpha plane,
// top row first. The atlas is a grid of 8 columns by 16 rows; code c's image
// sits at the top-left corner of cell (c mod 8, c div 8). Header-only, so the
// font tool, the tests' fixtures and the fuzz seeds write their files alike.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "LittleEndian.hpp"

namespace kxffile {

const int glyphCount = 128;
const int columns = 8;
const int rows = 16;

// One glyph as the file stores it: the pen advance, the offset of the image's
// top-left corner from the pen (y upward; readers subtract the tallest glyph's
// height), and the image's size in atlas pixels.
struct Glyph {
    float advance = 0;
    float offsetX = 0;
    float offsetY = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct Font {
    int32_t width = 0;   // atlas width in pixels: 8 cells
    int32_t height = 0;  // atlas height in pixels: 16 cells
    Glyph glyphs[glyphCount];
    std::vector<uint8_t> plane;  // width x height coverage bytes, top row first
    std::string header;          // up to 256 bytes of free text, padded with zeros

    // An empty atlas of 8 x 16 cells of the given size.
    static Font withCells(int cellWidth, int cellHeight) {
        Font font;
        font.width = cellWidth * columns;
        font.height = cellHeight * rows;
        font.plane.assign(static_cast<size_t>(font.width) * static_cast<size_t>(font.height), 0);
        return font;
    }
    int cellWidth() const { return width / columns; }
    int cellHeight() const { return height / rows; }
    // The coverage byte of pixel (x, y) of code c's image, y down from its top.
    uint8_t& at(int code, int x, int y) {
        int left = (code % columns) * cellWidth();
        int top = (code / columns) * cellHeight();
        return plane[static_cast<size_t>(top + y) * static_cast<size_t>(width) + static_cast<size_t>(left + x)];
    }
};

// The whole file.
inline std::string encode(const Font& font, const char* magic = "KXF1") {
    std::ostringstream out;
    out.write(magic, 4);
    std::string header = font.header.substr(0, 256);
    header.resize(256, '\0');
    out << header;
    writeInt32(&out, font.width);
    writeInt32(&out, font.height);
    for (const Glyph& glyph : font.glyphs) {
        writeFloat32(&out, glyph.advance);
        writeFloat32(&out, 0);
        writeFloat32(&out, glyph.offsetX);
        writeFloat32(&out, glyph.offsetY);
        writeInt32(&out, glyph.width);
        writeInt32(&out, glyph.height);
        for (int i = 0; i < 4; ++i) writeFloat32(&out, 0);  // texture coordinates: readers compute them
    }
    out.write(reinterpret_cast<const char*>(font.plane.data()), static_cast<std::streamsize>(font.plane.size()));
    return out.str();
}

}  // namespace kxffile
