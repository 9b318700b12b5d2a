#pragma once

// Writing an image record's pixels in the blue-first channel order of BMP and
// TGA files, without touching the record's own (red-first) pixel array.

#include <cstddef>
#include <cstdio>

#include "FileIo.hpp"

// The bytes the pixel array must hold for the record's sizes, or 0 when the
// sizes are negative or the product does not fit.
size_t imageBytes(const ImageData& image);

// Writes width x height pixels of the image, rows in the record's order, as
// B, G, R (fileBytesPerPixel 3) or B, G, R, A (4, for RGBA records only). A
// grey record (1 byte per pixel) gives its value three times, an RGBA record
// written with 3 bytes loses its alpha. The caller has checked that the
// pixel array holds imageBytes(image) bytes. False when a write failed.
bool writePixelsBgr(std::FILE* file, const ImageData& image, unsigned int fileBytesPerPixel);
