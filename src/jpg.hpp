#pragma once

// The JPEG codec, reading only: whole images and headers, from a file or from
// an entry inside a texture library, decoded by libjpeg. A decoding error
// comes back to the loader instead of ending the process. Colour files give
// 3 bytes per pixel, greyscale files 1; rows end up bottom row first like
// every image record.

#include <cstdio>

#include "FileIo.hpp"

class Jpg : public FileLoader {
public:
    // The whole file; error "can't open <absolute path>" when it cannot be opened.
    ImageData load(Path path) override;
    // One JPEG from the stream's current position; closes the stream. The
    // path is not used.
    ImageData load(std::FILE* file, Path path);
    // Size and format only; no scanline is decoded.
    ImageData loadHeader(Path path) override;
    ImageData loadHeader(std::FILE* file, Path path);
};

extern Jpg jpg;
