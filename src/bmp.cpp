#include "bmp.hpp"

#include <cstdint>
#include <cstdio>

#include "Log.hpp"
#include "bgrWriter.hpp"
#include "replaceFile.hpp"

Bmp bmp;

namespace {

// One little-endian header field of 2 or 4 bytes.
bool writeField(std::FILE* file, uint32_t value, int size) {
    unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                              static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    return std::fwrite(bytes, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
}

// The header and the pixels; a failure says what failed.
bool writeFile(std::FILE* file, const ImageData& image, uint64_t pixelCount, const String& relative) {
    LogFile& log = logs()[logRenderer];
    auto fail = [&](const char* line) {
        if (line) log.write(line + relative);
        return false;
    };

    const char* headerFailure = "[Bmp::save] Error writeing header to ";
    const struct {
        uint32_t value;
        int size;
        const char* failure;
    } header[] = {
        {'B' | 'M' << 8, 2, headerFailure},
        {static_cast<uint32_t>(54 + 3 * pixelCount), 4, headerFailure},
        {0, 4, headerFailure},
        {54, 4, headerFailure},
        {40, 4, headerFailure},
        {static_cast<uint32_t>(image.width), 4, "Error writeing width to "},
        {static_cast<uint32_t>(image.height), 4, "Error writeing height to "},
        {1, 2, "Error writeing planes to "},
        {24, 2, "[Bmp save] Error writeing bpp to "},
        {0, 4, nullptr},
        {0, 4, nullptr},
        {0, 4, nullptr},
        {0, 4, nullptr},
        {0, 4, nullptr},
        {0, 4, nullptr},
    };
    for (const auto& field : header)
        if (!writeField(file, field.value, field.size)) return fail(field.failure);

    // A pixel array smaller than its sizes say, or of a depth we cannot turn
    // into RGB, counts as none: it would be read past its end.
    const unsigned int depth = image.bytesPerPixel;
    const bool usableDepth = depth == 1 || depth == 3 || depth == 4;
    if (!image.data || !usableDepth || image.dataSize < 0 || static_cast<size_t>(image.dataSize) < imageBytes(image) ||
        (pixelCount > 0 && imageBytes(image) == 0)) {
        log.write("[Bmp save] No image data to write!");
        return fail(nullptr);
    }
    if (depth == 1) {
        log.write("[Bmp::save] 1 bytesPP");
        log.write(String(static_cast<unsigned long>(3 * pixelCount)));
        log.write("m=" + String(static_cast<unsigned long>(pixelCount)));
    }
    if (!writePixelsBgr(file, image, 3)) return fail("[Bmp save] Error writeing image data to ");
    return true;
}

}  // namespace

bool Bmp::save(Path path, ImageData image) {
    LogFile& log = logs()[logRenderer];
    const String relative = path.getRelative();
    log.write("[Bmp::save] Saving Bmp \"" + relative + "\"");
    log.write("[Bmp::save] width: " + String(image.width));
    log.write("[Bmp::save] height " + String(image.height));

    // The header's size fields are 32 bits; a picture they cannot describe is not written at all.
    const uint64_t pixelCount = image.width < 0 || image.height < 0
                                    ? 0
                                    : static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height);
    if (image.width < 0 || image.height < 0 || 54 + 3 * pixelCount > UINT32_MAX) {
        log.write("[Bmp save] Bad image size " + String(image.width) + "x" + String(image.height));
        return false;
    }

    // The file is replaced only by a whole new one: a full disk or a failed
    // write leaves the previous picture as it was.
    bool opened = false, written = false;
    const bool saved = replaceFileStdio(path.getAbsolute(), [&](std::FILE* file) {
        opened = true;
        written = writeFile(file, image, pixelCount, relative);
        return written;
    });
    if (!opened)
        log.write("File Not Found : " + path.getAbsolute());
    else if (written && !saved)  // the bytes did not reach the disk whole
        log.write("[Bmp save] Error writeing image data to " + relative);
    return saved;
}
