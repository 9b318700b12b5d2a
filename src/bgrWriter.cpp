/*
 * Turns an image record into the byte stream a blue-first file stores: one function works out how
 * many bytes the pixels need, the other reorders them through a small buffer and writes them. The
 * size check must come first, because the writer reads the pixel array without testing its length.
 */
#include "bgrWriter.hpp"

#include <cstdint>
#include <limits>
#include <vector>

size_t imageBytes(const ImageData& image) {
    if (image.width < 0 || image.height < 0) return 0;
    uint64_t bytes = static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height) *
                     static_cast<uint64_t>(image.bytesPerPixel);
    // Capped at the int range: 30000 x 30000 at 3 bytes is 2,700,000,000, above 2,147,483,647, so
    // it gives 0. An empty image gives 0 too, so a caller must look at the sides to tell them
    // apart.
    if (bytes > static_cast<uint64_t>(std::numeric_limits<int>::max())) return 0;
    return static_cast<size_t>(bytes);
}

bool writePixelsBgr(std::FILE* file, const ImageData& image, unsigned int fileBytesPerPixel) {
    const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    const unsigned int in = image.bytesPerPixel;
    // Converted in blocks, so a large image needs no second full-size copy.
    const size_t blockPixels = 16384;
    std::vector<unsigned char> block(blockPixels * fileBytesPerPixel);
    const unsigned char* source = image.data.get();
    for (size_t done = 0; done < pixels;) {
        const size_t count = pixels - done < blockPixels ? pixels - done : blockPixels;
        unsigned char* out = block.data();
        for (size_t i = 0; i < count; ++i, source += in, out += fileBytesPerPixel) {
            // Any depth other than 1 reads source[2], so it must be at least 3.
            if (in == 1) {
                out[0] = out[1] = out[2] = source[0];
            } else {
                out[0] = source[2];
                out[1] = source[1];
                out[2] = source[0];
            }
            if (fileBytesPerPixel == 4) out[3] = in == 4 ? source[3] : 255;
        }
        const size_t bytes = count * fileBytesPerPixel;
        if (std::fwrite(block.data(), 1, bytes, file) != bytes) return false;
        done += count;
    }
    return true;
}
