// Feeds arbitrary bytes to the bitmap font reader as a ".kxf" file, the read
// that a font build makes before its upload. A file it accepts has sides
// within the cap, lies whole inside the input, and every glyph fits its cell;
// every plane byte it hands on is touched.
#include <cstdint>
#include <cstdlib>

#include "TextFont.hpp"
#include "image_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzInputFile input(data, size, "kxf");
    FontFile font;
    std::string magic;
    const FontFileRead read = readFontFile(input.path.getAbsolute(), font, magic);
    if (read == FontFileRead::cannotOpen) std::abort();
    if (magic.size() != (size < 4 ? size : 4)) std::abort();
    if (read != FontFileRead::ok) return 0;
    if (font.width < 1 || font.height < 1 || font.width > fontAtlasLimit || font.height > fontAtlasLimit) std::abort();
    const size_t plane = static_cast<size_t>(font.width) * static_cast<size_t>(font.height);
    if (font.plane.size() != plane || size < 5388 + plane) std::abort();
    for (const FontGlyph& glyph : font.glyphs)
        if (glyph.width < 0 || glyph.height < 0 || glyph.width > font.width / 8 || glyph.height > font.height / 16)
            std::abort();
    unsigned sum = 0;
    for (unsigned char byte : font.plane) sum += byte;
    (void)sum;
    return 0;
}
