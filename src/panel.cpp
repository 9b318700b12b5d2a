/*
 * Loads, lays out and draws 2D image panels whose file textures are shared by reference count.
 * load reads the image's size and marks the slot unready; the next visible draw that needs the
 * texture acquires it and notes the path it is held under, which releaseSlot later gives back.
 * acquire and release change the two global maps together, so a path has an entry in both or in
 * neither. Drawing, and releasing a last reference, need a current GL context.
 */
#include "panel.hpp"

#include "gl.hpp"

#include <cmath>

#include "FileIo.hpp"
#include "HelperLibMath.hpp"
#include "ScriptConsole.hpp"
#include "framePass.hpp"
#include "texture.hpp"
#include "textureLibrary.hpp"
#include "timeingMac.hpp"

Map<Path, int> dupTex;
Map<Path, int> panelTexRefs;

namespace {

const unsigned int noTexture = 0xffffffffu;

void quad(const Panel::Quad& corners, const FloatVector2d* texCoords, float z) {
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        glTexCoord2f(texCoords[i].x, texCoords[i].y);
        glVertex3f(corners.corners[i].x, corners.corners[i].y, z);
    }
    glEnd();
}

}  // namespace

Panel::~Panel() {
    releaseSlot(0);
    releaseSlot(1);
}

int Panel::acquire(const Path& path) {
    auto shared = dupTex.find(path);
    if (shared != dupTex.end()) {
        ++panelTexRefs[path];
        return shared->second;
    }
    int made = texture.loadNoMip(path);
    if (made == -1) made = textureLibrary.loadNoMip(path);
    // A failed load is stored too, as -1 with one reference, so other panels with that path share
    // the result without trying the file again until the last of them lets go.
    dupTex[path] = made;
    panelTexRefs[path] = 1;
    return made;
}

void Panel::release(const Path& path) {
    auto refs = panelTexRefs.find(path);
    if (refs == panelTexRefs.end()) return;
    // With two holders the first release lowers 2 to 1 and keeps the texture; the second finds 1
    // and deletes it.
    if (refs->second > 1) {
        --refs->second;
        return;
    }
    auto shared = dupTex.find(path);
    if (shared != dupTex.end()) {
        if (shared->second != -1) {
            const GLuint name = static_cast<GLuint>(shared->second);
            glDeleteTextures(1, &name);
        }
        dupTex.erase(shared);
    }
    panelTexRefs.erase(refs);
}

void Panel::releaseSlot(int slot) {
    bool& holds = slot == 1 ? holdsMouseover : holdsMain;
    if (!holds) return;
    // The held path is used, not imagePath or mouseoverPath, because load has already overwritten
    // those when it gets here; the new path would lower the wrong count.
    release(slot == 1 ? mouseoverHeld : mainHeld);
    holds = false;
    (slot == 1 ? mouseoverTextureReady : mainTextureReady) = false;
}

bool Panel::load(Path path, int slot) {
    const bool mouseoverSlot = slot == 1;
    (mouseoverSlot ? mouseoverPath : imagePath) = path;
    ImageData header = texture.loadHeader(path);
    if (!header.loaded) {
        const ImageData stored = textureLibrary.loadHeader(path);
        if (!stored.loaded) {
            // The library's reason, or the file's when the library gives none.
            const String reason = stored.error.empty() ? header.error : stored.error;
            console()->write(String(mouseoverSlot ? "Error 3 loading file '" : "Error 1 loading file '") +
                             path.getAbsolute() + "', " + reason);
            // Only the stored path has changed by now. Size, scale and any held texture stay, so
            // an image already drawn keeps showing.
            return false;
        }
        header = stored;
    }
    imageSize = FloatVector2d(static_cast<float>(header.width), static_cast<float>(header.height));
    // This is in pixels whatever the layout mode, so a caller using percent or smartCenter has to
    // set scale after load, not before.
    scale = imageSize;
    (mouseoverSlot ? hasMouseoverImage : hasMainImage) = true;
    // The next draw shows the new image: a texture held for the slot goes.
    releaseSlot(mouseoverSlot ? 1 : 0);
    (mouseoverSlot ? mouseoverTextureReady : mainTextureReady) = false;
    return true;
}

void Panel::forceTexture(unsigned int t) {
    const bool removed = t == noTexture;
    // Marking the slot ready below keeps draw from acquiring imagePath over the forced name. A
    // shared texture held earlier stays counted until the next load or the destructor.
    mainTexture = t;
    hasMainImage = !removed;
    mainTextureReady = !removed;
}

void Panel::scissor(float x, float y, float width, float height) {
    scissorRect = {x, y, width, height};
    scissorOn = true;
}

void Panel::scissorOff() { scissorOn = false; }

void Panel::enableMouseover() {
    // Enabling twice must not restart a cross-fade that is under way; only a change from off to on
    // resets the mix.
    if (mouseoverEnabled) return;
    mouseoverEnabled = true;
    mouseoverMix = 0;
}

void Panel::disableMouseover() { mouseoverEnabled = false; }

Panel::Quad Panel::layout(float width, float height) const {
    // Sizes stay positive through the aspect and centring steps; the signs return afterwards as
    // mirroring.
    const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
    float x, y, w, h;
    // smartCenter takes precedence over percent, and percent over pixels. With percent and a width
    // of 800, pos.x 0.25 gives x = 200 and scale.x 0.5 gives w = 400.
    if (smartCenter != 0) {
        const FrameArea area = referenceArea(width, height, smartCenter);
        x = area.x + pos.x * area.w;
        y = area.y + pos.y * area.h;
        w = sx * area.w;
        h = sy * area.h;
    } else if (percent) {
        x = pos.x * width;
        y = pos.y * height;
        w = sx * width;
        h = sy * height;
    } else {
        x = pos.x;
        y = pos.y;
        w = sx;
        h = sy;
    }
    if (keepAspectRatio) {
        if (hasMainImage)
            keepAspect(w, h, imageSize.x, imageSize.y);
        else
            keepAspect(w, h, sx, sy);
    }
    if (center && smartCenter == 0) {
        // For an 800 x 600 overlay and a 200 x 100 panel this gives x = 300 and y = -250; y is
        // negative because it falls from 0 at the top edge.
        x = (width - w) / 2;
        y = -(height - h) / 2;
    }
    if (scale.x < 0) w = -w;
    if (scale.y < 0) h = -h;

    const float qx = pivot.x, qy = pivot.y;
    // Corner offsets from the pivot. With w 200, h 100 and pivot (0.5, -0.5) the first is (-100,
    // 50) and the third (100, -50). A negative w or h puts the corners on the other side of the
    // pivot while the texture coordinates keep their order, which mirrors the picture.
    const FloatVector2d offsets[4] = {
        {-qx * w, -qy * h}, {(1 - qx) * w, -qy * h}, {(1 - qx) * w, (-1 - qy) * h}, {-qx * w, (-1 - qy) * h}};
    const float cosine = math.cosDegrees(rot.z), sine = math.sinDegrees(rot.z);
    Quad turned;
    for (int i = 0; i < 4; ++i) {
        const FloatVector2d& c = offsets[i];
        turned.corners[i] = FloatVector2d(x + c.x * cosine - c.y * sine, y + c.x * sine + c.y * cosine);
    }
    return turned;
}

void Panel::draw() {
    // A hidden panel loads no texture, does not advance its fade, and keeps the screenPos and
    // screenSize of its last draw.
    if (!visible || color.a <= 0) return;
    if (hasMainImage && !mainTextureReady) {
        mainTexture = static_cast<unsigned int>(acquire(imagePath));
        mainHeld = imagePath;
        holdsMain = true;
        mainTextureReady = true;
    }
    // The mouse-over texture waits for the first hover, so a panel never pointed at does not load
    // it.
    if (hasMouseoverImage && mouseoverEnabled && mouseover && mouseoverFade >= 0 && !mouseoverTextureReady) {
        mouseoverTexture = static_cast<unsigned int>(acquire(mouseoverPath));
        mouseoverHeld = mouseoverPath;
        holdsMouseover = true;
        mouseoverTextureReady = true;
    }
    const float width = windowPixelWidth(), height = windowPixelHeight();
    if (scissorOn) applyScissor(scissorBox(scissorRect, percent, smartCenter, width, height, true));

    const float fade = mouseoverFade;
    const bool crossFade = fade != 0 && hasMouseoverImage && mouseoverEnabled;
    if (crossFade && !overlayRepeat) {
        // With a fade of 4 and a timeScale of 1 the mix moves 0.25 per draw. A draw with
        // overlayRepeat set leaves the mix as it is.
        const float step = engineTime.timeScale / fade;
        if (mouseover && mouseoverMix < 1)
            mouseoverMix += step;
        else if (!mouseover && mouseoverMix > 0)
            mouseoverMix -= step;
    }
    // At color.a 1 and a mix of 0.25 the main quad gets alpha 0.75, and the mouse-over quad drawn
    // over it gets 0.25.
    const float mainAlpha = crossFade ? color.a * (1 - mouseoverMix) : color.a;
    if (fade == 0 && hasMouseoverImage && mouseoverEnabled && mouseover) {
        glColor4f(color.r, color.g, color.b, color.a);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, mouseoverTexture);
    } else if (hasMainImage) {
        glColor4f(color.r, color.g, color.b, mainAlpha);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, mainTexture);
    } else {
        // Without an image the quad is filled with the plain colour, so texturing left on by
        // earlier drawing must go off.
        glDisable(GL_TEXTURE_2D);
        glColor4f(color.r, color.g, color.b, mainAlpha);
    }

    const ImageData record = texture.info(static_cast<int>(mainTexture));
    const FloatVector2d* e = record.texCoords;
    // The record holds offsets added to the unit corners; all zero, they give (0,0), (1,0),
    // (1,-1), (0,-1). Entries 3 and 2 swap places because the quad runs around its edge.
    const FloatVector2d texCoords[4] = {
        {e[0].x, e[0].y}, {1 + e[1].x, e[1].y}, {1 + e[3].x, -1 + e[3].y}, {e[2].x, -1 + e[2].y}};
    const Quad corners = layout(width, height);
    quad(corners, texCoords, pos.z);

    // Turning or mirroring can put any corner on any side, so the bounds come from all four; y
    // grows upward, which makes top the maximum.
    float left = corners.corners[0].x, right = left, top = corners.corners[0].y, bottom = top;
    for (const FloatVector2d& c : corners.corners) {
        left = std::fmin(left, c.x);
        right = std::fmax(right, c.x);
        bottom = std::fmin(bottom, c.y);
        top = std::fmax(top, c.y);
    }
    screenPos = FloatVector3d(left, top, pos.z);
    screenSize = FloatVector2d(right - left, top - bottom);

    if (crossFade) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, mouseoverTexture);
        glColor4f(color.r, color.g, color.b, color.a * mouseoverMix);
        quad(corners, texCoords, pos.z);
    }
    // The scissor test is global GL state and would otherwise clip whatever is drawn next.
    if (scissorOn) glDisable(GL_SCISSOR_TEST);
}
