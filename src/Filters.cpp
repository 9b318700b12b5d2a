/*
 * Turns a height image into an RGB normal map and reduces a float to one byte. sobel checks the
 * record, gives the result its own pixel array, then fills it from the untouched source pixels, so
 * writing one normal never alters a neighbour's input.
 */
#include "Filters.hpp"

#include <cmath>

unsigned char lowByteOf(float value) {
    const long whole = std::isnan(value) ? 0
                       : value > 1e9f    ? 1000000000L
                       : value < -1e9f   ? -1000000000L
                                         : static_cast<long>(value);
    return static_cast<unsigned char>(whole & 0xff);
}

ImageData sobel(ImageData source) {
    ImageData result = source;
    const int width = source.width, height = source.height;
    const unsigned int stride = source.bytesPerPixel;
    // A source that is not a picture of pixels gives a record without any.
    if (!source.holdsPixels() || width < 1 || height < 1 || stride < 1 || stride > 4 ||
        source.dataSize < width * height * static_cast<int>(stride) ||
        source.data.size() < static_cast<size_t>(width) * height * stride) {
        // Callers must check loaded: the early returns hand back a record without pixels.
        result.data.reset();
        result.loaded = false;
        return result;
    }
    // The normal map is always RGB, whatever depth the height image has.
    const size_t bytes = static_cast<size_t>(width) * height * 3;
    result.data = newPixels(bytes);
    result.bytesPerPixel = 3;
    result.bitsPerPixel = 24;
    result.dataSize = static_cast<int>(bytes);
    if (!result.data) {
        result.loaded = false;
        return result;
    }
    // Adding the size before the second remainder keeps index -1 valid: at width 4 it becomes 3,
    // and 4 becomes 0.
    auto height01 = [&](int x, int y) {
        x = (x % width + width) % width;
        y = (y % height + height) % height;
        return source.data[(static_cast<size_t>(y) * width + x) * stride] / 255.0f;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float dx = height01(x + 1, y - 1) + 2 * height01(x + 1, y) + height01(x + 1, y + 1) -
                             height01(x - 1, y - 1) - 2 * height01(x - 1, y) - height01(x - 1, y + 1);
            // Here the earlier row is positive, whereas dx subtracts the earlier column, hence the
            // opposite signs in normal. With dx 1 and dy 0 the bytes are 37, 127, 217.
            const float dy = height01(x - 1, y - 1) + 2 * height01(x, y - 1) + height01(x + 1, y - 1) -
                             height01(x - 1, y + 1) - 2 * height01(x, y + 1) - height01(x + 1, y + 1);
            const float s = 1 / std::sqrt(dx * dx + dy * dy + 1);
            const float normal[3] = {-dx * s, dy * s, s};
            unsigned char* out = result.data.get() + (static_cast<size_t>(y) * width + x) * 3;
            for (int c = 0; c < 3; ++c) out[c] = static_cast<unsigned char>((normal[c] + 1) * 0.5f * 255);
        }
    }
    return result;
}
