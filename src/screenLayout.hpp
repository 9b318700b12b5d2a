#pragma once

// What the screen-space panels share of their layout: the overlay's size, the
// reference area of a fixed aspect ratio centred in a frame, and a clipping
// rectangle turned into OpenGL's scissor box. A frame is W x H with x from 0
// at the left edge and y from 0 at the top edge down to -H.

// The overlay frame's size: the eye-texture size of the settings (0 without
// settings).
float overlayWidth();
float overlayHeight();

// The current window size in pixels of the settings (the default size without
// settings).
float windowPixelWidth();
float windowPixelHeight();

// A panel's clipping rectangle: left, top (y upward), width and height, in the
// units of the panel's position.
struct ScissorRect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
};

// A rectangle of the frame: its left and top edges, width and height.
struct FrameArea {
    float x;
    float y;
    float w;
    float h;
};

// The largest rectangle of that aspect ratio (width / height) centred in the
// frame; the whole frame when the aspect is 0 or matches the frame's.
FrameArea referenceArea(float width, float height, float aspect);

// Corrects a laid-out size w x h to the aspect of content across x down: a
// landscape content fits inside it (the box shrinks), any other covers it
// (the box grows).
void keepAspect(float& w, float& h, float across, float down);

// OpenGL's scissor box (left, bottom, width, height; origin at the frame's
// bottom-left corner), each value truncated toward zero.
struct ScissorBox {
    int x;
    int y;
    int w;
    int h;
};

// The box of a clipping rectangle whose width and height are raised to at
// least 0. With percent the rectangle is in fractions of the reference area of
// that aspect (of the frame for 0) and its y is turned to OpenGL's. Without
// percent it is in frame pixels, its y turned when flipY, else used as it is.
ScissorBox scissorBox(ScissorRect rect, bool percent, float aspect, float width, float height, bool flipY);

// Enables the scissor test with that box.
void applyScissor(const ScissorBox& box);
