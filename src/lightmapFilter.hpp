#pragma once

// The lightmap baker's image filter: gaps next to written texels are closed,
// then the image is softened. A texel whose first byte is 0 is empty (no
// sample reached it); the bakers write no byte below 1. Images are width x
// height texels, row by row; both sides must be at least 2 (smaller images are
// left as they are). The rows, and the columns, are worked on that many
// threads; the result is the same on any number.

#include "lightmapBands.hpp"

// On 3-byte texels (the lightmap) and on 1-byte texels (a shadow mask); the
// two give equal values for equal channels.
void postprocess(unsigned char* image, int width, int height, int threads = bakeThreads());
void postprocessShadow(unsigned char* mask, int width, int height, int threads = bakeThreads());

// The filter's first step alone, on texels of the given byte count: each
// empty texel directly left of a written one takes its bytes, then, row after
// row, each empty texel takes the bytes of the texel above it when that one is
// written, so a written texel fills the empty run below it in its column.
void fillEmptyTexels(unsigned char* image, int width, int height, int bytesPerTexel, int threads = bakeThreads());
