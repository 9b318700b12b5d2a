// Draws the sample game's pictures into a folder as TGA files:
// stone.tga  128 x 128, sandstone blocks for the orrery's pedestal
// sun.tga    128 x 128, the sun's glowing, grainy surface with two dark spots
// wind.tga   64 x 64, grey gusts that bend the grass (the hair's wind map)
// spark.tga  32 x 32, a soft white dot, the sprite of the sparks round the sun
// board.tga  400 x 72, the sign's board: a dark plate with a gold rim and a
//            small orrery on its left
// The surface pictures repeat without a seam, since the meshes repeat them.
//   make_game_pictures <folder>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "canvas.hpp"

namespace {

const float twoPi = 6.2831853f;

unsigned char byte(float value) { return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0f, 255.0f))); }

// A number in [0, 1) for a lattice point, the same for every run.
float hashed(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / 16777216.0f;
}

// Smooth noise in [0, 1) at (u, v) in [0, 1), over a lattice of cells a side
// that wraps round, so the picture repeats without a seam.
float smoothNoise(float u, float v, int cells, uint32_t seed) {
    const float x = u * cells, y = v * cells;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) { return hashed(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Octaves of smooth noise, each twice as fine and half as strong.
float grain(float u, float v, int cells, int octaves, uint32_t seed) {
    float sum = 0, weight = 0, strength = 1;
    for (int k = 0; k < octaves; ++k, cells *= 2, strength /= 2) {
        sum += strength * smoothNoise(u, v, cells, seed + k);
        weight += strength;
    }
    return sum / weight;
}

// Sandstone blocks in four courses, each course's joints half a block on from
// the one below, with mortar between them and grain in every block.
Canvas stone() {
    const int side = 128, course = 32, block = 64;
    Canvas c(side, side);
    c.fill([&](int x, int y) {
        const int row = y / course;
        const int shifted = (x + (row % 2) * block / 2) % side;
        const int column = shifted / block;
        const float fromJoint =
            std::min({static_cast<float>(y % course), static_cast<float>(course - 1 - y % course),
                      static_cast<float>(shifted % block), static_cast<float>(block - 1 - shifted % block)});
        const float u = (x + 0.5f) / side, v = (y + 0.5f) / side;
        if (fromJoint < 1.5f) {
            const float m = 0.8f + 0.4f * grain(u, v, 16, 2, 7);
            return Rgba{byte(92 * m), byte(84 * m), byte(76 * m), 255};
        }
        const float tint = 0.86f + 0.28f * hashed(row, column, 3);
        const float g = 0.78f + 0.44f * grain(u, v, 8, 4, 11);
        // The block's edges a little worn and darker.
        const float edge = fromJoint < 4 ? 0.88f + 0.03f * fromJoint : 1;
        const float k = tint * g * edge;
        return Rgba{byte(178 * k), byte(156 * k), byte(128 * k), 255};
    });
    return c;
}

// Bright granules with darker lanes between them, and two dark spots.
Canvas sun() {
    const int side = 128;
    Canvas c(side, side);
    c.fill([&](int x, int y) {
        const float u = (x + 0.5f) / side, v = (y + 0.5f) / side;
        float n = grain(u, v, 16, 3, 21);
        n = std::clamp((n - 0.3f) * 1.8f, 0.0f, 1.0f);
        float dark = 1;
        const float spots[2][3] = {{0.3f, 0.35f, 0.07f}, {0.72f, 0.7f, 0.05f}};
        for (const auto& s : spots) {
            float dx = std::fabs(u - s[0]), dy = std::fabs(v - s[1]);
            dx = std::min(dx, 1 - dx);
            dy = std::min(dy, 1 - dy);
            const float d = std::sqrt(dx * dx + dy * dy) / s[2];
            if (d < 1) dark = std::min(dark, 0.45f + 0.55f * d * d);
        }
        return Rgba{byte(255 * (0.92f + 0.08f * n) * (0.6f + 0.4f * dark)), byte((120 + 110 * n) * dark),
                    byte((30 + 70 * n) * dark), 255};
    });
    return c;
}

// Gusts: bands that lean and wander, with a little turbulence in them.
Canvas wind() {
    const int side = 64;
    Canvas c(side, side);
    c.fill([&](int x, int y) {
        const float u = (x + 0.5f) / side, v = (y + 0.5f) / side;
        const float band = 0.5f + 0.5f * std::sin(twoPi * (2 * u + v + 0.15f * std::sin(twoPi * v)));
        const float w = 0.15f + 0.65f * band + 0.2f * grain(u, v, 4, 2, 31);
        const unsigned char grey = byte(255 * w);
        return Rgba{grey, grey, grey, 255};
    });
    return c;
}

// White, opaque in the middle and fading to nothing at the edge.
Canvas spark() {
    const int side = 32;
    Canvas c(side, side);
    c.fill([&](int x, int y) {
        const float d = std::hypot(x + 0.5f - side / 2.0f, y + 0.5f - side / 2.0f) / (side / 2.0f);
        const float a = d < 1 ? (1 - d) * (1 - d) : 0;
        return Rgba{255, 255, 255, byte(255 * std::min(1.0f, 1.4f * a))};
    });
    return c;
}

// The sign's plate, and a small orrery on it: the sun, three orbits and the
// planets in their colours.
Canvas board() {
    const float width = 400, height = 72;
    Canvas c(static_cast<int>(width), static_cast<int>(height));
    const Rgba gold{214, 174, 96, 235};
    c.paint([&](float x, float y) { return insideRounded(x, y, 0, 0, width, height, 10); }, gold);
    c.paint([&](float x, float y) { return insideRounded(x, y, 2, 2, width - 2, height - 2, 8); },
            Rgba{16, 20, 40, 255});
    c.paint([&](float x, float y) { return insideRounded(x, y, 2, 2, width - 2, height - 2, 8) && y < height / 2; },
            Rgba{40, 46, 78, 90});
    const float cx = 36, cy = 36;
    for (float radius : {13.0f, 21.0f, 29.0f}) c.ring(cx, cy, radius, 1.2f, Rgba{214, 174, 96, 150});
    c.disc(cx, cy, 8, Rgba{255, 150, 50, 255});
    c.disc(cx - 1, cy - 1, 6, Rgba{255, 214, 110, 255});
    c.disc(cx + 9, cy - 9, 2.5f, Rgba{242, 115, 76, 255});
    c.disc(cx - 18, cy + 10, 3.2f, Rgba{76, 153, 242, 255});
    c.disc(cx + 10, cy + 27, 4, Rgba{140, 217, 128, 255});
    c.line(66, 12, 66, height - 12, 1.5f, Rgba{214, 174, 96, 120});
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_game_pictures <folder>\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
    const std::pair<const char*, Canvas> pictures[] = {{"stone.tga", stone()},
                                                       {"sun.tga", sun()},
                                                       {"wind.tga", wind()},
                                                       {"spark.tga", spark()},
                                                       {"board.tga", board()}};
    for (const auto& [name, picture] : pictures) {
        const std::string file = (folder / name).string();
        if (!picture.save(file)) {
            std::fprintf(stderr, "make_game_pictures: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
