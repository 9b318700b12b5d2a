/*
 * Fits pixel arrays to power-of-two sides. targetPowerOf2 picks the sides that pad lays an image
 * into, and a caller that uploads the result must ask it for the same sides, because pad leaves
 * the image's width and height alone. rescale goes the other way, shrinking an image in place by
 * the configured level, and it does update the sizes.
 */
#include "textureLevel.hpp"

#include <cstring>
#include <utility>

#include "Log.hpp"
#include "conf.hpp"
#include "gl.hpp"
#include "hardware.hpp"
#include "leaks.hpp"
#include "texture_image.hpp"

bool powerOf2(int n) { return checkSize(n); }

int targetPowerOf2(int n) {
    if (n > 4096) return 0;
    // Doubling from 16 takes 300 through 32, 64, 128 and 256 to 512, and the bound above keeps the
    // result at 4096 or less.
    int side = 16;
    while (side < n) side *= 2;
    return side;
}

void pad(ImageData* image) {
    if (powerOf2(image->width) && powerOf2(image->height)) return;
    if (image->width > 4096 || image->height > 4096 || !image->data) return;
    const size_t paddedWidth = static_cast<size_t>(targetPowerOf2(image->width));
    const size_t paddedHeight = static_cast<size_t>(targetPowerOf2(image->height));
    const size_t pixelBytes = image->bytesPerPixel;
    const size_t rowBytes = static_cast<size_t>(image->width) * pixelBytes;
    if (image->height < 0 || image->data.size() < rowBytes * static_cast<size_t>(image->height)) return;
    // Allocated before the image is touched, so a failure leaves it whole. A 300 pixel RGB row
    // fills 900 of 1536 bytes; the rest stays zero.
    PixelArray padded = PixelArray::allocate(paddedWidth * paddedHeight * pixelBytes, LeakSite::imageDataData, true);
    if (!padded) return;
    ++leaks[LeakSite::padNd];
    // Whole rows of whatever depth the image has: the rows are packed.
    for (int row = 0; row < image->height; ++row)
        std::memcpy(padded.get() + row * paddedWidth * pixelBytes, image->data.get() + row * rowBytes, rowBytes);
    image->data = std::move(padded);
    --leaks[LeakSite::padNd];
}

bool rescale(ImageData* image) {
    const int textureLevel = conf ? conf->textureLevel : 0;
    if (textureLevel == 1) return true;
    if (textureLevel < 2 || textureLevel > 6) return false;
    // Level 3 gives 4, so a side of 256 becomes 64 and pixel (1, 1) is taken from (4, 4).
    const int factor = 1 << (textureLevel - 1);
    const size_t pixelBytes = image->bytesPerPixel;
    if (!powerOf2(image->width) || !powerOf2(image->height) || (pixelBytes != 3 && pixelBytes != 4) ||
        image->data.size() < static_cast<size_t>(image->width) * image->height * pixelBytes)
        return false;
    const int width = image->width / factor, height = image->height / factor;
    PixelArray shrunk = newPixels(static_cast<size_t>(width) * height * pixelBytes);
    if (!shrunk) return false;
    // The bottom left pixel of each block.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            std::memcpy(shrunk.get() + (static_cast<size_t>(y) * width + x) * pixelBytes,
                        image->data.get() + (static_cast<size_t>(y) * factor * image->width + x * factor) * pixelBytes,
                        pixelBytes);
    image->data = std::move(shrunk);
    image->width = width;
    image->height = height;
    image->dataSize = static_cast<int>(static_cast<size_t>(width) * height * pixelBytes);
    return true;
}
