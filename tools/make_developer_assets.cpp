// Draws the developer overlay's picture, "developer.tga": a 256 x 32 RGBA
// badge reading "ORRERY DEV" in a small built-in pixel font, on a dark,
// half-transparent rounded bar. The build packs it into tools/developer.kxt.
//   make_developer_assets <folder>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Tga.hpp"
#include "pixel_font.hpp"

namespace {

const int width = 256;
const int height = 32;

struct Rgba {
    unsigned char r, g, b, a;
};

// A canvas whose row 0 is the top, turned bottom-up only when saved.
struct Canvas {
    std::vector<Rgba> pixels = std::vector<Rgba>(width * height, Rgba{0, 0, 0, 0});
    void set(int x, int y, Rgba colour) {
        if (x >= 0 && x < width && y >= 0 && y < height) pixels[y * width + x] = colour;
    }
};

// Each font pixel becomes a scale x scale block; a shadow one pixel down and right keeps it readable on light scenes.
void drawText(Canvas& canvas, const char* text, int x, int y, int scale, Rgba colour) {
    const Rgba shadow{0, 0, 0, 255};
    for (int pass = 0; pass < 2; ++pass) {
        int penX = x;
        for (const char* c = text; *c; ++c, penX += 6 * scale) {
            const Glyph* glyph = glyphOf(*c);
            if (!glyph) continue;
            for (int row = 0; row < 7; ++row)
                for (int column = 0; column < 5; ++column) {
                    if (glyph->rows[row][column] != '#') continue;
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx) {
                            int px = penX + column * scale + dx;
                            int py = y + row * scale + dy;
                            if (pass == 0)
                                canvas.set(px + 1, py + 1, shadow);
                            else
                                canvas.set(px, py, colour);
                        }
                }
        }
    }
}

// Inside a rectangle with corners rounded to the radius.
bool insideRounded(int x, int y, int x0, int y0, int x1, int y1, int radius) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    int cx = x < x0 + radius ? x0 + radius : (x > x1 - radius ? x1 - radius : x);
    int cy = y < y0 + radius ? y0 + radius : (y > y1 - radius ? y1 - radius : y);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

Canvas drawBadge() {
    Canvas canvas;
    const Rgba fill{18, 22, 40, 170};
    const Rgba border{190, 200, 255, 220};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!insideRounded(x, y, 0, 0, width - 1, height - 1, 7)) continue;
            bool edge = !insideRounded(x, y, 1, 1, width - 2, height - 2, 6);
            canvas.set(x, y, edge ? border : fill);
        }
    // "ORRERY DEV" at scale 3 is 10 x 18 - 3 = 177 pixels wide and 21 high.
    const int scale = 3;
    const int textWidth = 10 * 6 * scale - scale;
    const int x = (width - textWidth) / 2;
    const int y = (height - 7 * scale) / 2;
    drawText(canvas, "ORRERY", x, y, scale, Rgba{255, 255, 255, 255});
    drawText(canvas, "DEV", x + 7 * 6 * scale, y, scale, Rgba{255, 190, 60, 255});
    return canvas;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_developer_assets <folder>\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    const std::string file = (std::filesystem::absolute(argv[1]) / "developer.tga").string();

    Canvas canvas = drawBadge();
    std::vector<unsigned char> bytes(static_cast<size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row)  // bottom row first
        std::memcpy(&bytes[static_cast<size_t>(row) * width * 4], &canvas.pixels[(height - 1 - row) * width],
                    static_cast<size_t>(width) * 4);
    ImageData image = imageRecord(PixelArray::borrow(bytes.data(), bytes.size()), width, height, 4);
    Path path;
    path.setAbsolute(String(file));
    if (!tga.save(path, image)) {
        std::fprintf(stderr, "make_developer_assets: cannot write %s\n", file.c_str());
        return 1;
    }
    return 0;
}
