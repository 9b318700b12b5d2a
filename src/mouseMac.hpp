#pragma once

// Per-frame mouse state. The window callbacks (GlutMac) record the pointer
// position and raw button events between frames; update() turns them, once
// per frame, into held buttons with one-frame edges, the position in overlay
// coordinates (x 0 to the window width, y 0 at the top down to minus the
// height) and the movement since the last frame. In full screen the pointer
// is read as an offset from the window centre and warped back every frame.
// The record also holds the look of the engine's own cursor.

#include "Types.hpp"

struct lua_State;

class Mouse {
public:
    bool virtualCursor = true;  // the engine draws its cursor; the system cursor is hidden
    bool l = false, r = false, m = false;

    // Raw events since the last update, written by the window callbacks. A
    // press and a release of one button may both be pending; the LastDown
    // flag tells which came last.
    bool rawLeftDown = false, rawLeftUp = false;
    bool rawRightDown = false, rawRightUp = false;
    bool rawMiddleDown = false, rawMiddleUp = false;
    bool rawLeftLastDown = false, rawRightLastDown = false, rawMiddleLastDown = false;
    bool rawWheelUp = false, rawWheelDown = false;
    // Pointer position of the last event, window pixels from the top left.
    float rawX = 0, rawY = 0;

    bool visible = true;  // the engine's cursor is shown
    FloatVector2d pos;
    FloatVector2d posPercent;
    FloatVector2d change;
    FloatVector2d changePercent;
    bool lDown = false, lUp = false, rDown = false, rUp = false, mDown = false, mUp = false;
    bool lDouble = false;                     // nothing sets it; scripts may
    bool wheelUp = false, wheelDown = false;  // a wheel turn, for one frame
    int cursorTexture = -1;                   // -1: an untextured cursor
    FloatVector2d cursorSize{32, 32};
    FloatVector4d color{1, 1, 1, 1};

    void update();
    bool left() const { return l; }
    bool right() const { return r; }
    bool middle() const { return m; }
    void show() {}
    void hide() {}
    // Publishes the Lua table mouse; always true.
    bool scriptInit();

private:
    void updatePosition(float width, float height);
    void updateButtons();
};

extern Mouse mouse;

// Lua mouse.load(path): the cursor image from a file or a loaded texture library.
int luaMouseLoad(lua_State* L);
