// Draws the texture of a level's first material, "default.bmp": a 64 x 64
// 24-bit grey checkerboard of 8-pixel squares with a light border on each
// square, so that a new mesh shows its surface and its uv scale.
//   make_default_texture <file>
#include <cstdio>
#include <vector>

#include "bmp.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_default_texture <file.bmp>\n");
        return 2;
    }
    const int side = 64;
    const int square = 8;
    std::vector<unsigned char> pixels(side * side * 3);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const bool dark = ((x / square) + (y / square)) % 2 == 1;
            const bool edge = x % square == 0 || y % square == 0;
            const unsigned char grey = edge ? 230 : (dark ? 128 : 192);
            unsigned char* p = &pixels[(y * side + x) * 3];
            p[0] = p[1] = p[2] = grey;
        }
    }
    ImageData image = imageRecord(PixelArray::borrow(pixels.data(), pixels.size()), side, side, 3);
    image.loaded = true;
    Path file;
    file.setAbsolute(argv[1]);
    if (!bmp.save(file, image)) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
