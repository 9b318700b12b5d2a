#pragma once

// The height-map to normal-map filter, and its small pixel helpers.

#include "FileIo.hpp"

// Three bytes: red, green, blue.
struct _pixel {
    unsigned char r, g, b;
};

// The width and height of the image sobel is filtering; gWidth is the row
// length of WritePixel and ReadPixel.
extern int gWidth;
extern int gHeight;

// The normal map of a height image: the height is the first channel of each
// pixel, neighbours wrap around the edges, and the normal (-dx, dy, 1),
// normalised, is stored as bytes (c + 1) x 0.5 x 255 in an RGB array (a flat
// image gives 127, 127, 255). The result is a copy of the source record with
// its own pixel array; the source keeps its pixels.
ImageData sobel(ImageData source);

// One three-byte pixel into or out of an RGB array at 3 x (x + y x gWidth).
void WritePixel(_pixel* image, _pixel* pixel, int x, int y);
void ReadPixel(_pixel* image, _pixel* pixel, int x, int y);
// The byte (f + 1) x 0.5 x 255, truncated, low 8 bits.
unsigned char PackFloatInByte(float f);

// The low 8 bits of the value truncated to an integer (saturated first, so
// that no value is out of an integer's range; NaN gives 0).
unsigned char lowByteOf(float value);
