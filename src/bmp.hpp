#pragma once

// The BMP codec: reads uncompressed 24- and 32-bit files, from a file or from
// an entry inside a texture library, and writes 24-bit files (bottom row
// first, B, G, R, rows back to back without filler, so a file is 54 + 3 x
// width x height bytes). Diagnostics go to the renderer log.

#include <cstdio>

#include "FileIo.hpp"

class Bmp : public FileLoader {
public:
    // The whole file, its length as the byte count; "File Not Found : " in the
    // log when it cannot be opened.
    ImageData load(Path path) override;
    // One BMP from the stream's current position, of byteCount bytes; closes
    // the stream. The path is used in messages only.
    ImageData load(std::FILE* file, Path path, unsigned int byteCount);
    // The header alone: sizes and depth, no pixels.
    ImageData loadHeader(Path path) override;
    ImageData loadHeader(std::FILE* file, Path path);
    // Writes the image as a 24-bit BMP; true when the whole file was written.
    // Grey images (1 byte per pixel) repeat each value three times; RGBA
    // images drop their alpha. The caller's pixels are never changed.
    bool save(Path path, ImageData image) override;
};

extern Bmp bmp;
