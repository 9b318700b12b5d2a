#pragma once

// The drawing state shared by the script and debug shapes, and the window
// size that their percent coordinates are fractions of. The shapes draw in
// immediate mode under the caller's matrices and restore nothing.

#include "Types.hpp"

// No texturing on texture units 1 to 6 and then 0, which stays active (cube
// maps too when asked), and no GPU program.
void shapeTextureState(bool cubeMapsToo = false);
// Lighting off, blending on, the colour, then shapeTextureState.
void shapeState(const Color& colour, bool cubeMapsToo = false);

// The current window's width and height in pixels.
float shapeWindowWidth();
float shapeWindowHeight();

// The whole steps in a detail value: its integer part, none below 1.
int wholeSteps(float detail);
