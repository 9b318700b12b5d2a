#pragma once

// Power-of-two sizes of textures: the test, the padded side a texture takes,
// and laying an image into a power-of-two pixel array.

#include "FileIo.hpp"

// True exactly for 16, 32, 64, 128, 256, 512, 1024 and 2048.
bool powerOf2(int n);

// The side a padded texture takes: n itself for a power, 16 below 16, the
// next power above, 4096 from 2049 to 4096, and 0 (no target) above 4096.
int targetPowerOf2(int n);

// Lays the pixels into the lower left corner of a zeroed array of the padded
// sides and makes that the image's array; sizes and the other fields stay.
// Nothing happens when both sides are powers or either is above 4096.
void pad(ImageData* image);

// Shrinks an image of power-of-two sides and 3 or 4 bytes per pixel by 2 to
// the configured texture level (2 to 6), keeping one pixel of each block;
// true for level 1, which changes nothing, and after a shrink.
bool rescale(ImageData* image);
