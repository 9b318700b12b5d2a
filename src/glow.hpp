#pragma once

// The glow: a full-screen post effect of the plain frame. The finished frame
// is copied into glBlurBase, blurred at a quarter of the window's size through
// "shaders/fastblur.fp" into glBlurBuffer, and the window is drawn again
// through "shaders/exposure.fp", which gets both and whose output is the new
// frame. Without fragment programs nothing is loaded and nothing is drawn.

#include "gl.hpp"

extern GLuint glBlurBase;    // the full-window copy
extern GLuint glBlurBuffer;  // the blurred quarter-size image
// Sides of the two square textures; 0 before the first sizing.
extern int blurTexX, blurTexY;
extern int blurBlurTexX, blurBlurTexY;
// Program indices; -1 none.
extern int fastblur;
extern int exposure;
// Size of the blurred image relative to the window.
extern float glowRescaleFac;

// Loads the two programs (the buffers are made by the first pass); true.
bool glowInit();
// Brings both textures to the sizes the current window needs, logging
// "glow buffer resized to N" and "glow blur buffer resized to N" on a change.
void updateGlowBufferSize();
// The blur into glBlurBuffer, under the projection drawGlow sets.
void doBlurRESIZE();
// The whole effect; nothing at all when engine.glow.exposure <= 0 or the
// window is wider or taller than 4096 pixels.
void drawGlow();
