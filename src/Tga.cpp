#include "Tga.hpp"

#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "Log.hpp"
#include "bgrWriter.hpp"
#include "leaks.hpp"

Tga tga;

namespace {

const unsigned char uncompressedPattern[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const unsigned char runLengthPattern[12] = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Closes the stream and hands the record back, so every return closes it.
ImageData finish(std::FILE* file, ImageData& image) {
    std::fclose(file);
    return image;
}

// Reads the 18-byte header into the record: sizes and depth. False (with the
// error text set) when the file is not one we read; compressed tells which
// pattern matched.
bool readHeader(std::FILE* file, ImageData& image, bool& compressed, bool logFailures) {
    unsigned char head[12];
    if (std::fread(head, 1, sizeof head, file) != sizeof head) {
        image.error = "TGAcompare";
        if (logFailures) logs()[logRenderer].write("TGAcompare error");
        return false;
    }
    if (std::memcmp(head, uncompressedPattern, sizeof head) == 0) {
        compressed = false;
    } else if (std::memcmp(head, runLengthPattern, sizeof head) == 0) {
        compressed = true;
    } else {
        if (logFailures) logs()[logRenderer].write("bad header, compression");
        image.error = "bad header";
        return false;
    }
    unsigned char sizes[6];
    if (std::fread(sizes, 1, sizeof sizes, file) != sizeof sizes) {
        image.error = "header";
        return false;
    }
    image.width = sizes[0] + 256 * sizes[1];
    image.height = sizes[2] + 256 * sizes[3];
    const int depth = sizes[4];
    if (image.width == 0 || image.height == 0 || (depth != 24 && depth != 32)) return false;
    // Up to 65535 x 65535 x 4 bytes: more than the record's int byte count holds.
    const uint64_t bytes = static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height) * (depth / 8);
    if (bytes > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
    image.bitsPerPixel = depth;
    image.bytesPerPixel = static_cast<unsigned int>(depth / 8);
    return true;
}

// The pixels grow with what the file really holds (never with what its
// header claims), in file order B, G, R (, A); false with the error text set.
bool readUncompressed(std::FILE* file, size_t size, std::vector<unsigned char>& pixels, ImageData& image) {
    const size_t chunk = 1 << 20;
    while (pixels.size() < size) {
        const size_t have = pixels.size();
        const size_t step = size - have < chunk ? size - have : chunk;
        pixels.resize(have + step);
        if (std::fread(pixels.data() + have, 1, step, file) != step) {
            image.error = "error reading file";
            return false;
        }
    }
    return true;
}

bool readRunLength(std::FILE* file, size_t pixelCount, std::vector<unsigned char>& pixels, ImageData& image) {
    const unsigned int bytes = image.bytesPerPixel;
    unsigned char pixel[4];
    size_t stored = 0;
    while (stored < pixelCount) {
        int header = std::fgetc(file);
        if (header == EOF) {
            image.error = "TGA error:Could not read RLE header";
            return false;
        }
        const bool run = header >= 128;
        const size_t count = run ? static_cast<size_t>(header - 127) : static_cast<size_t>(header + 1);
        if (run && std::fread(pixel, 1, bytes, file) != bytes) {
            image.error = "Could not read from file";
            return false;
        }
        for (size_t i = 0; i < count; ++i) {
            if (!run && std::fread(pixel, 1, bytes, file) != bytes) {
                image.error = "Could not read image data";
                return false;
            }
            if (stored >= pixelCount) {
                image.error = "Too many pixels read";
                return false;
            }
            pixels.insert(pixels.end(), pixel, pixel + bytes);
            ++stored;
        }
    }
    return true;
}

}  // namespace

ImageData Tga::load(Path path) {
    std::FILE* file = std::fopen(path.getAbsolute().c_str(), "rb");
    if (!file) {
        ImageData image;
        image.error = "File doesn't exist";
        return image;
    }
    return load(file, path);
}

ImageData Tga::load(std::FILE* file, Path path) {
    ImageData image;
    bool compressed = false;
    if (!readHeader(file, image, compressed, true)) return finish(file, image);

    const size_t pixelCount = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    const size_t size = pixelCount * image.bytesPerPixel;
    std::vector<unsigned char> pixels;
    pixels.reserve(size < (1u << 20) ? size : (1u << 20));
    const bool read =
        compressed ? readRunLength(file, pixelCount, pixels, image) : readUncompressed(file, size, pixels, image);
    if (!read) return finish(file, image);

    // B, G, R (, A) to R, G, B (, A).
    for (size_t i = 0; i + 2 < size; i += image.bytesPerPixel) std::swap(pixels[i], pixels[i + 2]);
    image.data = new unsigned char[size];
    std::memcpy(image.data, pixels.data(), size);
    ++leaks[LeakSite::imageDataData];
    image.dataSize = static_cast<int>(size);
    image.loaded = true;
    return finish(file, image);
}

ImageData Tga::loadHeader(Path path) {
    std::FILE* file = std::fopen(path.getAbsolute().c_str(), "rb");
    if (!file) {
        ImageData image;
        image.error = "File doesn't exist";
        return image;
    }
    return loadHeader(file, path);
}

ImageData Tga::loadHeader(std::FILE* file, Path path) {
    ImageData image;
    bool compressed = false;
    if (!readHeader(file, image, compressed, false)) return finish(file, image);
    image.dataSize = image.width * image.height * static_cast<int>(image.bytesPerPixel);
    image.loaded = true;
    return finish(file, image);
}

bool Tga::save(Path path, ImageData image) {
    // The header holds 16-bit sizes, and the reader refuses a side of 0; a
    // pixel array smaller than its sizes would be read past its end.
    const unsigned int depth = image.bytesPerPixel;
    const bool usableDepth = depth == 1 || depth == 3 || depth == 4;
    if (image.width < 1 || image.width > 65535 || image.height < 1 || image.height > 65535 || !usableDepth ||
        !image.data || image.dataSize < 0 || imageBytes(image) == 0 ||
        static_cast<size_t>(image.dataSize) < imageBytes(image))
        return false;

    std::FILE* file = std::fopen(path.getAbsolute().c_str(), "wb");
    if (!file) {
        image.error = "could not open file to write";
        image.loaded = false;
        return false;
    }
    // Grey records are written as RGB: a true-colour file has no 8-bit form.
    const unsigned int fileBytes = depth == 4 ? 4 : 3;
    unsigned char header[18] = {};
    std::memcpy(header, uncompressedPattern, sizeof uncompressedPattern);
    header[12] = static_cast<unsigned char>(image.width % 256);
    header[13] = static_cast<unsigned char>(image.width / 256);
    header[14] = static_cast<unsigned char>(image.height % 256);
    header[15] = static_cast<unsigned char>(image.height / 256);
    header[16] = static_cast<unsigned char>(fileBytes * 8);
    bool written =
        std::fwrite(header, 1, sizeof header, file) == sizeof header && writePixelsBgr(file, image, fileBytes);
    // Buffered bytes only reach the disk at the close, so a full disk shows up there.
    if (std::fclose(file) != 0) written = false;
    return written;
}
