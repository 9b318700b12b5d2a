// Draws the developer overlay's picture, "developer.tga": a 256 x 32 RGBA
// badge reading "ORRERY DEV" in a small built-in pixel font, on a dark,
// half-transparent rounded bar. The build packs it into tools/developer.kxt.
//   make_developer_assets <folder>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "canvas.hpp"

namespace {

const int width = 256;
const int height = 32;

// A shadow one pixel down and right keeps the words readable on light scenes.
void shadowedText(Canvas& canvas, const char* text, int x, int y, int scale, Rgba colour) {
    canvas.text(text, x + 1, y + 1, scale, Rgba{0, 0, 0, 255});
    canvas.text(text, x, y, scale, colour);
}

Canvas drawBadge() {
    Canvas canvas(width, height);
    const Rgba fill{18, 22, 40, 170};
    const Rgba border{190, 200, 255, 220};
    // Whole pixels, no smoothing: the bar's edge stays one crisp pixel wide.
    canvas.fill([&](int x, int y) {
        if (!insideRounded(x, y, 0, 0, width - 1, height - 1, 7)) return Rgba{0, 0, 0, 0};
        return insideRounded(x, y, 1, 1, width - 2, height - 2, 6) ? fill : border;
    });
    // "ORRERY DEV" at scale 3 is 10 x 18 - 3 = 177 pixels wide and 21 high.
    const int scale = 3;
    const int textWidth = 10 * 6 * scale - scale;
    const int x = (width - textWidth) / 2;
    const int y = (height - 7 * scale) / 2;
    shadowedText(canvas, "ORRERY", x, y, scale, Rgba{255, 255, 255, 255});
    shadowedText(canvas, "DEV", x + 7 * 6 * scale, y, scale, Rgba{255, 190, 60, 255});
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
    if (!drawBadge().save(file)) {
        std::fprintf(stderr, "make_developer_assets: cannot write %s\n", file.c_str());
        return 1;
    }
    return 0;
}
