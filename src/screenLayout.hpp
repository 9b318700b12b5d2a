#pragma once

// What the screen-space panels share of their layout: the overlay's frame and
// where it is shown, the reference area of a fixed aspect ratio centred in a
// frame, and a clipping rectangle turned into OpenGL's scissor box. A frame is
// W x H with x from 0 at the left edge and y from 0 at the top edge down to -H.
//
// The overlay frame is the window's: panels, text, 2D shapes, the cursor and
// the console lay out in window pixels, as scripts and the mouse see them.
// What is drawn is the window, or in the head-mounted frame an eye's picture
// (drawingEye), whose size and shape are the device's: there the overlay is
// shown in the largest area of the window's shape centred in the picture.

// The current window size in pixels of the settings (the default size without
// settings): the overlay frame's size.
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

// Where the overlay frame is shown in what is being drawn, in GL pixels: the
// whole window, or the window-shaped middle of an eye's picture.
ScissorBox overlayArea();
// The viewport of 2D drawing in window pixels: that area.
void overlayViewport();

// Enables the scissor test with that box of the overlay frame, placed where
// the frame is shown (overlayArea).
void applyScissor(const ScissorBox& box);
// A box of GL pixels of what is being drawn (left, bottom, width, height),
// as the scissor test holds it, back in the overlay frame's pixels.
void scissorInOverlayFrame(float box[4]);
