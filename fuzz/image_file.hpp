#pragma once

// What the image-codec targets share: the input written to a file of its own
// (the codecs' entry point for a file on disk measures and reads a real file)
// and the checks every record must pass.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FileIo.hpp"
#include "hardware.hpp"

// The input as a file named after the process, with the given extension;
// removed again at the end of the input.
class FuzzInputFile {
public:
    FuzzInputFile(const uint8_t* data, size_t size, const char* extension)
        : name("/tmp/orrery-fuzz-" + std::to_string(getpid()) + "." + extension) {
        std::FILE* out = std::fopen(name.c_str(), "wb");
        if (!out) std::abort();
        if (size > 0) std::fwrite(data, 1, size, out);
        std::fclose(out);
        path.setAbsolute(String(name));
        // As a driver whose largest texture side is 4096: one input costs at most 64 MiB.
        hardware.maxTextureSize = 4096;
    }
    ~FuzzInputFile() { std::remove(name.c_str()); }
    FuzzInputFile(const FuzzInputFile&) = delete;
    FuzzInputFile& operator=(const FuzzInputFile&) = delete;

    std::string name;
    Path path;
};

// A read record's sizes agree with each other and with its pixels, every byte
// of which is touched (a short array shows up under the sanitizer); then the
// pixels are released.
inline void checkImage(ImageData& image, bool headerOnly, bool pixelsOnlyWhenLoaded) {
    const long bytes = static_cast<long>(image.width) * image.height * static_cast<long>(image.bytesPerPixel);
    if (image.loaded && (image.width < 1 || image.height < 1 || image.width > 4096 || image.height > 4096))
        std::abort();
    if (image.loaded && image.dataSize != bytes) std::abort();
    if (image.loaded && !headerOnly && !image.data) std::abort();
    if (headerOnly && image.data) std::abort();
    if (pixelsOnlyWhenLoaded && !image.loaded && image.data) std::abort();
    if (image.data) {
        if (image.dataSize != bytes || image.data.size() != static_cast<size_t>(bytes)) std::abort();
        unsigned sum = 0;
        for (long i = 0; i < bytes; ++i) sum += image.data[static_cast<size_t>(i)];
        (void)sum;
        image.data.reset();
    }
}
