#pragma once

// The framebuffer effect: a full-screen post effect of the plain frame that
// runs the script's fragment program (engine.framebufferEffect.fragmentProgram)
// over a copy of the frame, with up to five layer textures on units 1 to 5
// (engine.framebufferEffect.layer1 to layer5) and the parameter vectors
// engine.framebufferEffect.parameter0 to parameter4 as fragment locals 0 to 4.
// The program and its layers load once, on the first pass with a program
// path; a program that fails to load is tried again only once the path
// changes. Without a path the frame is drawn again as it was.

#include "gl.hpp"

#include "HelperLibString.hpp"

extern GLuint FBglRBlurBase;  // the full-window copy of the frame
// Side of the copy: 1024, 2048 or 4096; 0 before the first pass.
extern int FBrBlurTexX, FBrBlurTexY;
// The script's program; -1 until it has loaded.
extern int fbShader;
// The layer textures; 0 when not loaded, -1 when the image failed to load.
extern int FBlayer1, FBlayer2, FBlayer3, FBlayer4, FBlayer5;

// Brings the copy to the window's size class, logging
// "FB buffer resized to N" on a change.
void updateFBufferSize();
// The whole effect; nothing at all when engine.framebufferEffect.on is false
// or the window is wider or taller than 4096 pixels.
void drawFramebufferEffect();
