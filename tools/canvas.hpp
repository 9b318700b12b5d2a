#pragma once

// The drawing surface of the asset tools that paint pictures: shapes covered
// smoothly, the 5 x 7 pixel font, and a texel function for patterns; saved as
// a 32-bit TGA.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Tga.hpp"
#include "pixel_font.hpp"

struct Rgba {
    unsigned char r, g, b, a;
};

// Inside a rectangle whose corners are rounded to the radius.
inline bool insideRounded(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    const float cx = std::clamp(x, x0 + radius, x1 - radius), cy = std::clamp(y, y0 + radius, y1 - radius);
    return std::hypot(x - cx, y - cy) <= radius;
}

// A canvas whose row 0 is the top, turned bottom-up only when saved. Shapes are
// covered by sampling each pixel 4 x 4 times, so edges are smooth.
class Canvas {
public:
    Canvas(int width, int height) : width(width), height(height), pixels(width * height, Rgba{0, 0, 0, 0}) {}

    // Sets every pixel to texel(x, y), for patterns worked out pixel by pixel.
    void fill(const std::function<Rgba(int, int)>& texel) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels[y * width + x] = texel(x, y);
    }
    // Paints where inside(x, y) holds, in canvas units (pixel centres at +0.5).
    void paint(const std::function<bool(float, float)>& inside, Rgba colour) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        if (inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4)) ++hits;
                if (hits) blend(x, y, colour, hits / 16.0f);
            }
    }
    void line(float x0, float y0, float x1, float y1, float thickness, Rgba colour) {
        paint([=](float x, float y) { return segmentDistance(x, y, x0, y0, x1, y1) <= thickness / 2; }, colour);
    }
    void disc(float cx, float cy, float radius, Rgba colour) {
        paint([=](float x, float y) { return std::hypot(x - cx, y - cy) <= radius; }, colour);
    }
    // A ring, or the part of it between two angles (degrees, counter-clockwise from +x, y up).
    void ring(float cx, float cy, float radius, float thickness, Rgba colour, float from = 0, float to = 360) {
        paint(
            [=](float x, float y) {
                float d = std::hypot(x - cx, y - cy);
                if (std::fabs(d - radius) > thickness / 2) return false;
                float angle = std::atan2(cy - y, x - cx) * 180 / 3.14159265f;
                if (angle < 0) angle += 360;
                return from <= to ? angle >= from && angle <= to : angle >= from || angle <= to;
            },
            colour);
    }
    void box(float x0, float y0, float x1, float y1, Rgba colour) {
        paint([=](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }, colour);
    }
    void frame(float x0, float y0, float x1, float y1, float thickness, Rgba colour) {
        line(x0, y0, x1, y0, thickness, colour);
        line(x1, y0, x1, y1, thickness, colour);
        line(x1, y1, x0, y1, thickness, colour);
        line(x0, y1, x0, y0, thickness, colour);
    }
    void polygon(std::vector<std::pair<float, float>> points, Rgba colour) {
        paint([points](float x, float y) { return insidePolygon(points, x, y); }, colour);
    }
    // An arrow from (x0, y0) to (x1, y1) with its head at the end.
    void arrow(float x0, float y0, float x1, float y1, float thickness, Rgba colour) {
        float dx = x1 - x0, dy = y1 - y0, length = std::hypot(dx, dy);
        dx /= length;
        dy /= length;
        const float head = thickness * 3;
        line(x0, y0, x1 - dx * head, y1 - dy * head, thickness, colour);
        polygon({{x1, y1},
                 {x1 - dx * head * 1.6f - dy * head, y1 - dy * head * 1.6f + dx * head},
                 {x1 - dx * head * 1.6f + dy * head, y1 - dy * head * 1.6f - dx * head}},
                colour);
    }
    // Capital letters in the 5 x 7 pixel font, each font pixel scale wide.
    void text(const char* s, float x, float y, float scale, Rgba colour);

    bool save(const std::string& file) const {
        std::vector<unsigned char> bytes(static_cast<size_t>(width) * height * 4);
        for (int row = 0; row < height; ++row)  // bottom row first
            std::memcpy(&bytes[static_cast<size_t>(row) * width * 4], &pixels[(height - 1 - row) * width],
                        static_cast<size_t>(width) * 4);
        ImageData image = imageRecord(PixelArray::borrow(bytes.data(), bytes.size()), width, height, 4);
        Path path;
        path.setAbsolute(String(file));
        return tga.save(path, image);
    }

    int width, height;

private:
    std::vector<Rgba> pixels;

    void blend(int x, int y, Rgba colour, float cover) {
        Rgba& p = pixels[y * width + x];
        const float a = colour.a / 255.0f * cover, keep = 1 - a;
        const float outA = a + p.a / 255.0f * keep;
        auto mix = [&](unsigned char over, unsigned char under) {
            return static_cast<unsigned char>(
                std::lround((over * a + under * (p.a / 255.0f) * keep) / std::max(outA, 1e-6f)));
        };
        p = Rgba{mix(colour.r, p.r), mix(colour.g, p.g), mix(colour.b, p.b),
                 static_cast<unsigned char>(std::lround(outA * 255))};
    }
    static float segmentDistance(float x, float y, float x0, float y0, float x1, float y1) {
        float dx = x1 - x0, dy = y1 - y0, lengthSquared = dx * dx + dy * dy;
        float t = lengthSquared > 0 ? ((x - x0) * dx + (y - y0) * dy) / lengthSquared : 0;
        t = std::clamp(t, 0.0f, 1.0f);
        return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
    }
    static bool insidePolygon(const std::vector<std::pair<float, float>>& points, float x, float y) {
        bool inside = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto& a = points[i];
            const auto& b = points[j];
            if ((a.second > y) != (b.second > y) &&
                x < (b.first - a.first) * (y - a.second) / (b.second - a.second) + a.first)
                inside = !inside;
        }
        return inside;
    }
};

inline void Canvas::text(const char* s, float x, float y, float scale, Rgba colour) {
    for (; *s; ++s, x += 6 * scale) {
        const Glyph* glyph = glyphOf(*s);
        if (!glyph) continue;
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 5; ++column)
                if (glyph->rows[row][column] == '#')
                    box(x + column * scale, y + row * scale, x + (column + 1) * scale - 0.01f,
                        y + (row + 1) * scale - 0.01f, colour);
    }
}
