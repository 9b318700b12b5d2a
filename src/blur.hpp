#pragma once

// The screen blur: a full-screen post effect of the plain frame that softens
// the whole picture. The frame is copied into glRBlurBase, blurred at a
// quarter of the window's size through "shaders/fullblur.fp", the window
// (holding that quarter image) is copied into glRBlurBuffer, and the window is
// drawn again through "shaders/simpleblend.fp", which mixes the blurred and
// the sharp copy by engine.blur.alpha. Without fragment programs nothing is
// loaded and nothing is drawn.

#include "gl.hpp"

extern GLuint glRBlurBase;    // the full-window copy of the frame
extern GLuint glRBlurBuffer;  // the window's copy holding the blurred quarter image
// Side of both textures: 1024, 2048 or 4096.
extern int rBlurTexX, rBlurTexY;
// Program indices.
extern int fullblur, simpleblend;

// Sizes both textures at 1024 and loads the two programs; true.
bool blurInit();
// Makes both textures at their size when they are not made yet (the first
// blur drawn), then brings them to the window's size class, logging
// "blur buffer resized to N" on a change.
void updateBlurBufferSize();
// The blurred quarter image and its copy, under the projection drawBlur sets.
void doRBlurRESIZE();
// The whole effect; nothing at all when engine.blur.on is false,
// engine.blur.alpha <= 0 or the window is wider or taller than 4096 pixels.
void drawBlur();
