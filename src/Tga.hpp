#pragma once

// The TGA codec: reads uncompressed (type 2) and run-length (type 10)
// true-colour files of 24 and 32 bits, from a file or from an entry inside a
// texture library, and writes uncompressed files. Failure reasons go into
// the record's error text.

#include <cstdio>

#include "FileIo.hpp"

class Tga : public FileLoader {
public:
    // The whole file; error "File doesn't exist" when it cannot be opened.
    ImageData load(Path path) override;
    // One TGA from the stream's current position; closes the stream. The
    // path is not used.
    ImageData load(std::FILE* file, Path path);
    // The header alone: sizes and depth, no pixels.
    ImageData loadHeader(Path path) override;
    ImageData loadHeader(std::FILE* file, Path path);
    // Writes an uncompressed file (24-bit for RGB and grey records, 32-bit
    // for RGBA); true when the whole file was written. The caller's pixels
    // are never changed.
    bool save(Path path, ImageData image) override;
};

extern Tga tga;
