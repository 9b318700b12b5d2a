#include "lightmapFilter.hpp"

#include <cstring>
#include <vector>

namespace {

// One pass of the blur along a line of n values that lie `stride` bytes apart
// in both images, truncated to bytes; the edge weights add up to 0.999, not 1.
void blurLine(const unsigned char* in, unsigned char* out, int n, int stride) {
    auto at = [&](int i) { return static_cast<float>(in[i * stride]); };
    auto put = [&](int i, float value) { out[i * stride] = static_cast<unsigned char>(value); };
    put(0, at(1) * 0.333f + at(0) * 0.666f);
    for (int i = 1; i < n - 1; ++i) put(i, (at(i - 1) * 0.25f + at(i) * 0.5f) + at(i + 1) * 0.25f);
    put(n - 1, at(n - 2) * 0.333f + at(n - 1) * 0.666f);
}

void filter(unsigned char* image, int width, int height, int bytes) {
    if (width < 2 || height < 2) return;
    fillEmptyTexels(image, width, height, bytes);
    // Each byte blurred along the rows, then along the columns.
    const size_t rowBytes = static_cast<size_t>(width) * bytes;
    std::vector<unsigned char> across(rowBytes * height);
    for (int y = 0; y < height; ++y)
        for (int b = 0; b < bytes; ++b) blurLine(image + y * rowBytes + b, &across[y * rowBytes + b], width, bytes);
    for (size_t column = 0; column < rowBytes; ++column)
        blurLine(&across[column], image + column, height, static_cast<int>(rowBytes));
}

}  // namespace

void fillEmptyTexels(unsigned char* image, int width, int height, int bytes) {
    const size_t rowBytes = static_cast<size_t>(width) * bytes;
    auto texel = [&](int x, int y) { return image + y * rowBytes + static_cast<size_t>(x) * bytes; };
    // Each empty texel directly left of a written one takes its bytes.
    for (int y = 0; y < height; ++y)
        for (int x = 1; x < width; ++x)
            if (*texel(x - 1, y) == 0 && *texel(x, y) != 0) std::memcpy(texel(x - 1, y), texel(x, y), bytes);
    // Written texels run down their column over the empty ones below.
    for (int y = 1; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (*texel(x, y) == 0 && *texel(x, y - 1) != 0) std::memcpy(texel(x, y), texel(x, y - 1), bytes);
}

void postprocess(unsigned char* image, int width, int height) { filter(image, width, height, 3); }

void postprocessShadow(unsigned char* mask, int width, int height) { filter(mask, width, height, 1); }
