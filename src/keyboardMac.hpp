#pragma once

// Per-frame keyboard state. The window callbacks (GlutMac) only record raw
// down and up events between frames; update() turns them, once per frame,
// into held flags, one-frame edges, named key flags and the typed text, which
// the Lua table keyboard reads live.

#include "Containers.hpp"
#include "HelperLibString.hpp"

// Key codes besides the characters: the special keys of the window callbacks,
// shift, and the two polled modifiers.
enum KeyboardCode {
    keyBackspace = 127,
    keyOption = 244,
    keyCtrl = 246,
    keyArrowLeft = 247,
    keyArrowUp = 248,
    keyArrowRight = 249,
    keyArrowDown = 250,
    keyInsert = 251,
    keyHome = 252,
    keyPageUp = 253,
    keyPageDown = 254,
    keyShift = 255,
};

// Whether ctrl and option (alt) are down right now, as the window system last
// reported them. The window callbacks keep it; update() polls it once a frame.
struct ModifierKeys {
    bool ctrl = false;
    bool option = false;
};
extern ModifierKeys modifierKeys;

// One key typed in the window: a character (32 to 126), enter (13), backspace
// (keyBackspace) or an arrow (keyArrowLeft to keyArrowDown), and whether ctrl
// was held with it; ctrl with a letter gives the letter.
struct TypedKey {
    int code = 0;
    bool ctrl = false;
};

class KEYBOARD {
public:
    // Written by the window callbacks, cleared by update().
    bool rawDown[256] = {};
    bool rawUp[256] = {};
    // Per key code: held, went down this frame, went up this frame.
    bool held[256] = {};
    bool pressed[256] = {};
    bool released[256] = {};

    // Named keys: held, went down this frame, went up this frame; from parenLeft
    // on (the letters too) each triple lies held, Up, Down in memory.
    bool shift = false, shiftDown = false, shiftUp = false;
    bool tab = false, tabDown = false, tabUp = false;
    bool alt = false, altDown = false, altUp = false;  // never set
    bool option = false, optionDown = false, optionUp = false;
    bool ctrl = false, ctrlDown = false, ctrlUp = false;
    bool backspace = false, backspaceDown = false, backspaceUp = false;
    bool enter = false, enterDown = false, enterUp = false;
    bool period = false, periodDown = false, periodUp = false;
    bool colon = false, colonDown = false, colonUp = false;
    bool semicolon = false, semicolonDown = false, semicolonUp = false;
    bool underscore = false, underscoreDown = false, underscoreUp = false;
    bool arrowUp = false, arrowUpDown = false, arrowUpUp = false;
    bool arrowDown = false, arrowDownDown = false, arrowDownUp = false;
    bool arrowLeft = false, arrowLeftDown = false, arrowLeftUp = false;
    bool arrowRight = false, arrowRightDown = false, arrowRightUp = false;
    bool escape = false, escapeDown = false, escapeUp = false;
    bool pageUp = false, pageUpDown = false, pageUpUp = false;
    bool pageDown = false, pageDownDown = false, pageDownUp = false;
    bool space = false, spaceDown = false, spaceUp = false;
    bool home = false, homeDown = false, homeUp = false;
    // Fed by the home key like home; the window system reports no end key.
    bool home2 = false, home2Down = false, home2Up = false;
    bool parenLeft = false, parenLeftUp = false, parenLeftDown = false;
    bool parenRight = false, parenRightUp = false, parenRightDown = false;
    bool bracketLeft = false, bracketLeftUp = false, bracketLeftDown = false;
    bool bracketRight = false, bracketRightUp = false, bracketRightDown = false;
    bool comma = false, commaUp = false, commaDown = false;
    bool question = false, questionUp = false, questionDown = false;
    bool tilde = false, tildeUp = false, tildeDown = false;
    bool backquote = false, backquoteUp = false, backquoteDown = false;
    bool equals = false, equalsUp = false, equalsDown = false;
    bool plus = false, plusUp = false, plusDown = false;
    bool minus = false, minusUp = false, minusDown = false;
    bool less = false, lessUp = false, lessDown = false;
    bool greater = false, greaterUp = false, greaterDown = false;
    bool quote = false, quoteUp = false, quoteDown = false;
    bool slash = false, slashUp = false, slashDown = false;
    bool asterisk = false, asteriskUp = false, asteriskDown = false;
    bool backslash = false, backslashUp = false, backslashDown = false;        // code 220 without shift
    bool exclamation = false, exclamationUp = false, exclamationDown = false;  // "1" with shift
    bool at = false, atUp = false, atDown = false;
    bool hash = false, hashUp = false, hashDown = false;
    bool percent = false, percentUp = false, percentDown = false;
    bool caret = false, caretUp = false, caretDown = false;
    bool ampersand = false, ampersandUp = false, ampersandDown = false;
    bool bar = false, barUp = false, barDown = false;
    bool dollar = false, dollarUp = false, dollarDown = false;
    // Letters, either case.
    bool a = false, aUp = false, aDown = false;
    bool b = false, bUp = false, bDown = false;
    bool c = false, cUp = false, cDown = false;
    bool d = false, dUp = false, dDown = false;
    bool e = false, eUp = false, eDown = false;
    bool f = false, fUp = false, fDown = false;
    bool g = false, gUp = false, gDown = false;
    bool h = false, hUp = false, hDown = false;
    bool i = false, iUp = false, iDown = false;
    bool j = false, jUp = false, jDown = false;
    bool k = false, kUp = false, kDown = false;
    bool l = false, lUp = false, lDown = false;
    bool m = false, mUp = false, mDown = false;
    bool n = false, nUp = false, nDown = false;
    bool o = false, oUp = false, oDown = false;
    bool p = false, pUp = false, pDown = false;
    bool q = false, qUp = false, qDown = false;
    bool r = false, rUp = false, rDown = false;
    bool s = false, sUp = false, sDown = false;
    bool t = false, tUp = false, tDown = false;
    bool u = false, uUp = false, uDown = false;
    bool v = false, vUp = false, vDown = false;
    bool w = false, wUp = false, wDown = false;
    bool x = false, xUp = false, xDown = false;
    bool y = false, yUp = false, yDown = false;
    bool z = false, zUp = false, zDown = false;

    // The letter pressed this frame (a lower-case one wins), 255 when none.
    // Unsigned so that the "none" value compares equal to 255.
    unsigned char letterPressed = 0;
    int digitPressed = 0;  // 0-9 pressed this frame, -1 when none
    int keyNumber = 0;     // the highest held key code, -1 when none
    bool anyDigitPressed = false;
    String keyDown;          // the printable text typed this frame
    String keyDownExtended;  // the same with names for space, arrows, escape and delete

    // Whether ctrl came with each key's down and up event (the window system
    // reports it with the event): written by the window callbacks beside
    // rawDown and rawUp, and per frame beside pressed and released. A chord
    // whose ctrl went down and up between two frames is a chord all the same,
    // which the held ctrl flag, polled once a frame, cannot tell.
    bool rawDownCtrl[256] = {};
    bool rawUpCtrl[256] = {};
    bool pressedCtrl[256] = {};
    bool releasedCtrl[256] = {};
    bool keyDownCtrl = false;  // ctrl came with the key keyDownExtended names

    // Every key typed since the last frame, in the order typed, for text
    // fields: fast typing puts several keys into one frame, which the flags
    // above cannot tell apart. The window callbacks append to rawTyped;
    // update() moves it to typed.
    Array<TypedKey> rawTyped;
    Array<TypedKey> typed;

    void update();
    // Publishes the Lua table keyboard; always true.
    bool scriptInit();

    // The held, Down and Up flags of a letter, 'a' to 'z'.
    bool* letterHeld(char letter);
    bool* letterDown(char letter);
    bool* letterUp(char letter);
    // Whether a letter ('a' to 'z', either case) or, for ' ', the space bar
    // went down or up this frame with ctrl (ctrl true) or without it.
    bool wentDown(char key, bool ctrl) const;
    bool wentUp(char key, bool ctrl) const;

private:
    void pollModifiers();
    void applyRawEvents();
    void fillNamedFlags();
    void findLetterAndDigit();
    void typedText();
};

extern KEYBOARD keyboard;
