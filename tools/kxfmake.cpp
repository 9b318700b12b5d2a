// Rasterises the printable ASCII characters of an outline font (such as
// DejaVu Sans Mono from Debian's fonts-dejavu-core) at one pixel size into a
// bitmap font file ".kxf". Codes 32 to 126 get their anti-aliased images and
// advances; the control codes and 127 are empty and do not advance.
//   kxfmake <font file> <pixel size> <out.kxf>
// The atlas cells are the largest glyph image plus one pixel of space, so the
// linear filter never picks up a neighbour's ink.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kxf_file.hpp"
#include "replaceFile.hpp"

namespace {

// FreeType's library and the font's face, let go of however the tool ends.
struct FreeType {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeType() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// One glyph's image as FreeType renders it: rows top first.
struct Raster {
    int left = 0;  // from the pen to the image's left edge
    int top = 0;   // from the baseline up to the image's top edge
    int width = 0;
    int height = 0;
    float advance = 0;
    std::vector<uint8_t> pixels;
};

bool rasterise(FT_Face face, int code, Raster& raster) {
    if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)) return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows > 0) return false;
    raster.left = slot->bitmap_left;
    raster.top = slot->bitmap_top;
    raster.width = static_cast<int>(bitmap.width);
    raster.height = static_cast<int>(bitmap.rows);
    raster.advance = std::round(static_cast<float>(slot->advance.x) / 64.0f);
    raster.pixels.resize(static_cast<size_t>(raster.width) * static_cast<size_t>(raster.height));
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x)
            raster.pixels[static_cast<size_t>(y * raster.width + x)] = bitmap.buffer[y * bitmap.pitch + x];
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: kxfmake <font file> <pixel size> <out.kxf>\n");
        return 2;
    }
    const int pixelSize = std::atoi(argv[2]);
    if (pixelSize < 4 || pixelSize > 256) {
        std::fprintf(stderr, "kxfmake: pixel size %s is outside 4 to 256\n", argv[2]);
        return 2;
    }
    FreeType freeType;
    if (FT_Init_FreeType(&freeType.library) || FT_New_Face(freeType.library, argv[1], 0, &freeType.face)) {
        std::fprintf(stderr, "kxfmake: cannot read the font %s\n", argv[1]);
        return 1;
    }
    const FT_Face face = freeType.face;
    // A bitmap font (BDF, PCF) has pictures of fixed sizes in one bit a
    // pixel, which FreeType does not render at another size or anti-aliased.
    if (!FT_IS_SCALABLE(face)) {
        std::fprintf(stderr, "kxfmake: %s is a bitmap font; an outline font (TrueType, OpenType, Type 1) is needed\n",
                     argv[1]);
        return 1;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));

    std::vector<Raster> rasters(kxffile::glyphCount);
    int widest = 0, tallest = 0, highestTop = 0;
    for (int code = 32; code < 127; ++code) {
        if (!rasterise(face, code, rasters[code])) {
            std::fprintf(stderr, "kxfmake: the font has no image for code %d\n", code);
            return 1;
        }
        widest = std::max(widest, rasters[code].width);
        tallest = std::max(tallest, rasters[code].height);
        highestTop = std::max(highestTop, rasters[code].top);
    }

    kxffile::Font font = kxffile::Font::withCells(widest + 1, tallest + 1);
    font.header = std::string("kxfmake ") + argv[2] + "px " + (face->family_name ? face->family_name : "") + " " +
                  (face->style_name ? face->style_name : "");
    for (int code = 32; code < 127; ++code) {
        const Raster& raster = rasters[code];
        kxffile::Glyph& glyph = font.glyphs[code];
        glyph.advance = raster.advance;
        glyph.offsetX = static_cast<float>(raster.left);
        // The engine subtracts the tallest image's height, so every line's
        // highest ink touches the line's top.
        glyph.offsetY = static_cast<float>(tallest - (highestTop - raster.top));
        glyph.width = raster.width;
        glyph.height = raster.height;
        for (int y = 0; y < raster.height; ++y)
            for (int x = 0; x < raster.width; ++x)
                font.at(code, x, y) = raster.pixels[static_cast<size_t>(y * raster.width + x)];
    }
    const std::string bytes = kxffile::encode(font);
    // A font made before stays whole when the new one cannot be written.
    if (!replaceFile(String(argv[3]), [&](std::ostream& out) {
            return static_cast<bool>(out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())));
        })) {
        std::fprintf(stderr, "kxfmake: could not write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
