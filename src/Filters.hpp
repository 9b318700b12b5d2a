#pragma once

// The height-map to normal-map filter, and the byte of a colour channel.

#include "FileIo.hpp"

// The normal map of a height image: the height is the first channel of each
// pixel, neighbours wrap around the edges, and the normal (-dx, dy, 1),
// normalised, is stored as bytes (c + 1) x 0.5 x 255 in an RGB array (a flat
// image gives 127, 127, 255). The result is a copy of the source record with
// its own pixel array; the source keeps its pixels.
ImageData sobel(ImageData source);

// The low 8 bits of the value truncated to an integer (saturated first, so
// that no value is out of an integer's range; NaN gives 0).
unsigned char lowByteOf(float value);
