#pragma once

// An image panel: a textured rectangle of the 2D overlay (buttons, backdrops,
// pictures, frames), with an optional mouse-over image that replaces or
// cross-fades over the main image while the pointer is over it. It is laid out
// in pixels, in fractions of the overlay or in fractions of a centred
// reference area of a fixed aspect, can keep its image's aspect, be centred,
// mirrored (a negative scale), rotated about a pivot, tinted and clipped.
//
// The overlay frame: W x H is the eye-texture size of the settings (the
// overlay pass's viewport), x from 0 at the left edge to W, y from 0 at the top
// edge down to -H. draw() expects that projection, blending and depth state to
// be set by its caller, and records the drawn quad's bounds in that frame.
//
// Textures are made at the first draw that needs them and shared by every
// panel showing the same file (by path text), counted per path.

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "Types.hpp"
#include "os.h"
#include "screenLayout.hpp"

// Image path -> the GL texture name every panel showing that file uses (-1
// when it could not be made), and -> the number of references panels hold.
extern Map<Path, int> dupTex;
extern Map<Path, int> panelTexRefs;

class Panel {
public:
    String name;
    bool visible = true;
    bool clickable = true;
    Color color;
    FloatVector3d pos;  // the pivot's position; z is the depth and draw order
    FloatVector2d scale{1001, 100};
    FloatVector3d rot;    // z only: degrees counter-clockwise
    FloatVector2d pivot;  // fractions of the rectangle from its top-left, y upward
    bool percent = false;
    float smartCenter = 0;  // aspect of the reference area; 0 for none
    bool keepAspectRatio = false;
    bool center = false;     // ignored while smartCenter is not 0
    bool mouseover = false;  // set by the overlay's picking
    float mouseoverFade = 0;
    bool mouseoverEnabled = true;
    float mouseoverMix = 0;  // 0 shows the main image, 1 the mouse-over image
    Path imagePath;
    bool hasMainImage = false;
    unsigned int mainTexture = 0;
    bool mainTextureReady = false;
    Path mouseoverPath;
    bool hasMouseoverImage = false;
    unsigned int mouseoverTexture = 0;
    bool mouseoverTextureReady = false;
    FloatVector2d imageSize;  // of the image loaded last
    ScissorRect scissorRect;
    bool scissorOn = false;
    FloatVector3d screenPos;  // the drawn quad's bounds: left, top, pos.z
    FloatVector2d screenSize;
    void (*mouseLDownCallback)() = nullptr;
    void (*mouseLUpCallback)() = nullptr;

    Panel() = default;
    // Releases the shared textures the panel holds.
    ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    // Slot 0 the main image, 1 the mouse-over image: reads the file's header
    // (or a texture library's entry of that path); scale and imageSize become
    // its size. False, with a console line, when neither can be read.
    bool load(Path path, int slot);
    void draw();
    // Shows a texture that its owner keeps alive as the main image; the value
    // with all bits set removes the main image.
    void forceTexture(unsigned int texture);
    void scissor(float x, float y, float width, float height);
    void scissorOff();
    void enableMouseover();
    void disableMouseover();

    // The quad draw() would draw in a W x H overlay: corners top-left,
    // top-right, bottom-right, bottom-left of the unturned, unmirrored panel.
    struct Quad {
        FloatVector2d corners[4];
    };
    Quad layout(float width, float height) const;

private:
    // The paths under which the panel holds a texture reference, if any.
    bool holdsMain = false;
    bool holdsMouseover = false;
    Path mainHeld;
    Path mouseoverHeld;

    static int acquire(const Path& path);
    static void release(const Path& path);
    void releaseSlot(int slot);
};
