#include "textureLevel.hpp"

#include <cstring>
#include <new>

#include "leaks.hpp"

bool powerOf2(int n) { return checkSize(n); }

int targetPowerOf2(int n) {
    if (n > 4096) return 0;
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
    unsigned char* padded = new (std::nothrow) unsigned char[paddedWidth * paddedHeight * pixelBytes]();
    if (!padded) return;
    ++leaks[LeakSite::padNd];
    // Whole rows of whatever depth the image has: the rows are packed.
    const size_t rowBytes = static_cast<size_t>(image->width) * pixelBytes;
    for (int row = 0; row < image->height; ++row)
        std::memcpy(padded + row * paddedWidth * pixelBytes, image->data + row * rowBytes, rowBytes);
    delete[] image->data;
    image->data = padded;
    --leaks[LeakSite::padNd];
}
