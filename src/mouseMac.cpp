#include "mouseMac.hpp"

#include "GlutMac.hpp"
#include "conf.hpp"
#include "keyboardMac.hpp"

Mouse mouse;

namespace {

// One button's pending events applied to a held flag and its edges. When both
// a press and a release arrived since the last frame a whole click happened:
// both edges are set and the button ends as the last event left it.
void applyButton(bool& held, bool& downEdge, bool& upEdge, bool rawDown, bool rawUp, bool lastDown) {
    if (rawDown && rawUp) {
        downEdge = true;
        upEdge = true;
        held = lastDown;
    } else if (rawDown) {
        if (!held) downEdge = true;
        held = true;
    } else if (rawUp) {
        if (held) upEdge = true;
        held = false;
    }
}

}  // namespace

void Mouse::update() {
    float width = static_cast<float>(conf->currentWidth);
    float height = static_cast<float>(conf->currentHeight);
    updatePosition(width, height);

    posPercent = FloatVector2d(pos.x / width, pos.y / height);
    changePercent = FloatVector2d(change.x / width, change.y / height);

    updateButtons();
    wheelUp = rawWheelUp;
    wheelDown = rawWheelDown;

    windowSetCursorHidden(virtualCursor);

    rawLeftDown = rawLeftUp = rawRightDown = rawRightUp = rawMiddleDown = rawMiddleUp = false;
    rawWheelUp = rawWheelDown = false;
}

void Mouse::updatePosition(float width, float height) {
    if (conf->currentWindowed) {
        change = FloatVector2d(rawX - pos.x, -rawY - pos.y);
        pos = FloatVector2d(rawX, -rawY);
    } else {
        // Relative mode: the pointer's offset from the centre is this frame's
        // movement; a pointer on the top or left edge counts as no movement.
        float h = rawX, v = rawY;
        if (h > 0 && v > 0)
            change = FloatVector2d(h - width * 0.5f, height * 0.5f - v);
        else
            change = FloatVector2d(0, 0);
        pos.x += change.x;
        pos.y += change.y;
        rawX = width * 0.5f;
        rawY = height * 0.5f;
        windowWarpPointer(static_cast<int>(rawX), static_cast<int>(rawY));
    }
    if (pos.x < 0) pos.x = 0;
    if (pos.y > 0) pos.y = 0;
    if (pos.x > width) pos.x = width;
    if (pos.y < -height) pos.y = -height;
}

// Option with the middle button and ctrl with the right button act as the
// left button. The modifier flags are the previous frame's: the keyboard
// updates after the mouse.
void Mouse::updateButtons() {
    lDown = lUp = rDown = rUp = mDown = mUp = false;
    applyButton(l, lDown, lUp, rawLeftDown, rawLeftUp, rawLeftLastDown);
    if (!keyboard.option)
        applyButton(m, mDown, mUp, rawMiddleDown, rawMiddleUp, rawMiddleLastDown);
    else
        applyButton(l, lDown, lUp, rawMiddleDown, rawMiddleUp, rawMiddleLastDown);
    if (!keyboard.ctrl)
        applyButton(r, rDown, rUp, rawRightDown, rawRightUp, rawRightLastDown);
    else
        applyButton(l, lDown, lUp, rawRightDown, rawRightUp, rawRightLastDown);
}
