#pragma once

// What the full-screen post effects (glow, screen blur, framebuffer effect)
// share: each copies the finished frame into a square power-of-two texture
// on the graphics card, then draws quads through fragment programs in the
// box x 0 to 1, y -1 to 0 over the whole window. Buffers are made again only
// when the window changes its size class; a texture a resize replaces is
// deleted.

#include "gl.hpp"

#include "HelperLibString.hpp"

// The largest window side the effects' buffers can hold.
inline constexpr int postEffectMaxSide = 4096;

// The glow's rule: the smallest of 256, 512, 1024, 2048 and 4096 that holds
// both extents; 0 when one is above 4096.
int glowBufferSide(float a, float b);
// The blur's and framebuffer effect's rule for a w x h window and a buffer
// of side current: 1024, 2048 or 4096 as the window needs, made again when
// it grows or falls back to the 1024 class; else current.
int effectBufferSide(int current, int w, int h);

// The current window size of the settings (the default size without them).
int postEffectWidth();
int postEffectHeight();

// Whether a w x h window fits the buffers. A window that does not leaves the
// frame as drawn; the effect named logs "<name> skipped: window larger than
// 4096 pixels" once each time the window grows past the limit.
class OversizeGuard {
public:
    explicit OversizeGuard(const char* name) : name(name) {}
    bool fits(int w, int h);

private:
    const char* name;
    bool reported = false;
};

// Buffer textures (render targets) of side x side in place of first and
// second (each deleted when it was one), with the one line logText + side in
// the renderer log.
void remakeBuffers(const char* logText, int side, GLuint& first, GLuint* second = nullptr);

// Clamp-to-edge wrapping and linear filtering on the texture bound to unit 0.
void clampLinear();
// Texturing off on units 1 to 4; name bound on unit 0 with clampLinear; the
// viewport the whole window, blending off; the window's lower-left w x h
// pixels copied into it at (0, 0).
void copyFrame(GLuint name, int w, int h);
// The start every pass shares: false, with nothing done, for a window the
// guard refuses; otherwise resize brings the buffers to the window's size
// class, the frame is copied into copy (read after the resize) and the
// projection of postEffectProjection set. w and h get the window's size.
bool beginPass(OversizeGuard& guard, void (*resize)(), const GLuint& copy, int& w, int& h);
// The start of a downsampling blur: plainTextureUnits, the window cleared
// black, the blend function source alpha, one minus source alpha, and source
// bound on unit 0.
void beginDownsample(GLuint source);
// Identity texture and modelview matrices, the projection the box x 0 to 1,
// y -1 to 0, z -100 to 100; lighting, blending, depth test and fog off, 2D
// texturing on, front faces clockwise.
void postEffectProjection();
// The end every effect shares: front faces counter-clockwise again, as the
// passes after it (the overlay, the cursor, the next frame's picking) assume.
void endPass();
// No program bound; generation and cube maps off on units 0 and 1, 2D
// texturing off on 1; cube-map and 2D texturing off on units 2 to 7; 2D
// texturing on unit 0, which is left current.
void plainTextureUnits();
// Clears colour and depth to (0, 0, 0, 1).
void clearBlack();
// Texture-coordinate generation and cube maps off on a unit, name bound to
// its 2D target; the unit stays current.
void bindOnUnit(int unit, GLuint name);

// One corner of a post-effect quad: its place and its coordinates of sets 0
// and 1.
struct QuadCorner {
    float x, y;
    float s0, t0;
    float s1, t1;
};
// The quad in the corners' order, colour white; set 1 only when asked.
void drawEffectQuad(const QuadCorner (&corners)[4], bool secondSet);
