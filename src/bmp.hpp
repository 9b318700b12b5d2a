#pragma once

// The BMP codec's writer: 24-bit files, bottom row first, B, G, R, with rows
// back to back (no filler), so a file is 54 + 3 x width x height bytes.
// Diagnostics go to the renderer log.

#include "os.h"
#include "services_images.hpp"

class Bmp {
public:
    // Writes the image as a 24-bit BMP; true when the whole file was written.
    // Grey images (1 byte per pixel) repeat each value three times; RGBA
    // images drop their alpha. The caller's pixels are never changed.
    bool save(Path path, ImageData image);
};

extern Bmp bmp;
