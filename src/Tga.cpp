#include "Tga.hpp"

#include <cstdint>
#include <cstring>
#include <utility>

#include "Log.hpp"
#include "MacOs.hpp"
#include "bgrWriter.hpp"
#include "replaceFile.hpp"
#include "streamBytes.hpp"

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
    // Sides past the limit are refused like a side of 0: a few bytes of
    // run-length data could otherwise ask for gigabytes.
    if (!imageSidesAllowed(image.width, image.height) || (depth != 24 && depth != 32)) return false;
    image.bitsPerPixel = depth;
    image.bytesPerPixel = static_cast<unsigned int>(depth / 8);
    return true;
}

// Reads ahead from the stream in blocks, so that the small reads of
// run-length packets cost no library call each. The stream is the codec's
// and is closed afterwards, so reading past the image does no harm.
class BlockReader {
public:
    explicit BlockReader(std::FILE* file) : file(file) {}

    // The next byte, or -1 at the end.
    int next() {
        if (at == end && !fill()) return -1;
        return buffer[at++];
    }
    // Copies count bytes; false when the stream ends first.
    bool read(unsigned char* out, size_t count) {
        while (count > 0) {
            if (at == end && !fill()) return false;
            const size_t step = count < end - at ? count : end - at;
            std::memcpy(out, buffer + at, step);
            at += step;
            out += step;
            count -= step;
        }
        return true;
    }

private:
    bool fill() {
        at = 0;
        end = std::fread(buffer, 1, sizeof buffer, file);
        return end > 0;
    }

    std::FILE* file;
    unsigned char buffer[1 << 16];
    size_t at = 0;
    size_t end = 0;
};

// B, G, R (, A) to R, G, B (, A), in place.
void swapRedBlue(unsigned char* pixels, size_t bytes, unsigned int bytesPerPixel) {
    for (size_t i = 0; i + 2 < bytes; i += bytesPerPixel) std::swap(pixels[i], pixels[i + 2]);
}

bool readUncompressed(std::FILE* file, size_t size, ImageData& image) {
    // A file that holds fewer bytes than its header claims is found short
    // before anything is allocated for it.
    const uint64_t left = streamBytesLeft(file);
    if (left < size || !(image.data = newPixels(size)) || std::fread(image.data.get(), 1, size, file) != size) {
        image.error = "error reading file";
        return false;
    }
    swapRedBlue(image.data.get(), size, image.bytesPerPixel);
    return true;
}

// Packets decode straight into the one pixel array; packets may cross rows,
// and none may store a pixel past the last.
bool readRunLength(std::FILE* file, size_t pixelCount, ImageData& image) {
    const unsigned int bytes = image.bytesPerPixel;
    // A packet of 1 + bytes bytes gives at most 128 pixels: data that cannot
    // fill the image is refused before its array is made.
    const uint64_t left = streamBytesLeft(file);
    if (left != UINT64_MAX && pixelCount > left * 128 / (1 + bytes)) {
        image.error = "TGA error:RLE data too short for the image";
        return false;
    }
    if (!(image.data = newPixels(pixelCount * bytes))) {
        image.error = "error reading file";
        return false;
    }
    BlockReader in(file);
    unsigned char* out = image.data.get();
    size_t stored = 0;
    while (stored < pixelCount) {
        const int header = in.next();
        if (header < 0) {
            image.error = "TGA error:Could not read RLE header";
            return false;
        }
        const size_t room = pixelCount - stored;
        if (header >= 128) {
            const size_t count = static_cast<size_t>(header - 127);
            unsigned char pixel[4] = {0, 0, 0, 0};
            if (!in.read(pixel, bytes)) {
                image.error = "Could not read from file";
                return false;
            }
            std::swap(pixel[0], pixel[2]);
            const size_t fits = count < room ? count : room;
            for (size_t i = 0; i < fits; ++i, out += bytes) std::memcpy(out, pixel, bytes);
            stored += fits;
            if (fits < count) {
                image.error = "Too many pixels read";
                return false;
            }
        } else {
            const size_t count = static_cast<size_t>(header + 1);
            const size_t fits = count < room ? count : room;
            unsigned char extra[4];
            // Each pixel is read before its place is checked, so a short
            // pixel reports itself before an overflowing packet does.
            if (!in.read(out, fits * bytes) || (fits < count && !in.read(extra, bytes))) {
                image.error = "Could not read image data";
                return false;
            }
            swapRedBlue(out, fits * bytes, bytes);
            out += fits * bytes;
            stored += fits;
            if (fits < count) {
                image.error = "Too many pixels read";
                return false;
            }
        }
    }
    return true;
}

}  // namespace

ImageData Tga::load(Path path) {
    std::FILE* file = openToRead(path.getAbsolute());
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
    const bool read = compressed ? readRunLength(file, pixelCount, image) : readUncompressed(file, size, image);
    if (!read) {
        image.data.reset();
        return finish(file, image);
    }
    image.dataSize = static_cast<int>(size);
    image.loaded = true;
    return finish(file, image);
}

ImageData Tga::loadHeader(Path path) {
    std::FILE* file = openToRead(path.getAbsolute());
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
    image.dataSize = static_cast<int>(static_cast<uint64_t>(image.width) * image.height * image.bytesPerPixel);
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

    // Grey records are written as RGB: a true-colour file has no 8-bit form.
    const unsigned int fileBytes = depth == 4 ? 4 : 3;
    unsigned char header[18] = {};
    std::memcpy(header, uncompressedPattern, sizeof uncompressedPattern);
    header[12] = static_cast<unsigned char>(image.width % 256);
    header[13] = static_cast<unsigned char>(image.width / 256);
    header[14] = static_cast<unsigned char>(image.height % 256);
    header[15] = static_cast<unsigned char>(image.height / 256);
    header[16] = static_cast<unsigned char>(fileBytes * 8);
    // The file is replaced only by a whole new one: a full disk or a failed
    // write leaves the previous picture as it was.
    bool opened = false;
    const bool saved = replaceFileStdio(path.getAbsolute(), [&](std::FILE* file) {
        opened = true;
        return std::fwrite(header, 1, sizeof header, file) == sizeof header && writePixelsBgr(file, image, fileBytes);
    });
    if (!opened) {
        image.error = "could not open file to write";
        image.loaded = false;
    }
    return saved;
}
