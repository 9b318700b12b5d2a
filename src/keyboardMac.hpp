#pragma once

// Per-frame keyboard state. The window callbacks (GlutMac) only record raw
// down and up events between frames; update() turns them, once per frame,
// into held flags, one-frame edges, named key flags and the typed text, which
// the Lua table keyboard reads live.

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

class KEYBOARD {
public:
    // Written by the window callbacks, cleared by update().
    bool rawDown[256] = {};
    bool rawUp[256] = {};
    // Per key code: held, went down this frame, went up this frame.
    bool held[256] = {};
    bool pressed[256] = {};
    bool released[256] = {};

    // Named keys: held, went down this frame, went up this frame.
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
    bool parenLeft = false, parenLeftDown = false, parenLeftUp = false;
    bool parenRight = false, parenRightDown = false, parenRightUp = false;
    bool bracketLeft = false, bracketLeftDown = false, bracketLeftUp = false;
    bool bracketRight = false, bracketRightDown = false, bracketRightUp = false;
    bool comma = false, commaDown = false, commaUp = false;
    bool question = false, questionDown = false, questionUp = false;
    bool tilde = false, tildeDown = false, tildeUp = false;
    bool backquote = false, backquoteDown = false, backquoteUp = false;
    bool equals = false, equalsDown = false, equalsUp = false;
    bool plus = false, plusDown = false, plusUp = false;
    bool minus = false, minusDown = false, minusUp = false;
    bool less = false, lessDown = false, lessUp = false;
    bool greater = false, greaterDown = false, greaterUp = false;
    bool quote = false, quoteDown = false, quoteUp = false;
    bool slash = false, slashDown = false, slashUp = false;
    bool asterisk = false, asteriskDown = false, asteriskUp = false;
    bool backslash = false, backslashDown = false, backslashUp = false;      // code 220 without shift
    bool exclamation = false, exclamationDown = false, exclamationUp = false;  // "1" with shift
    bool at = false, atDown = false, atUp = false;
    bool hash = false, hashDown = false, hashUp = false;
    bool percent = false, percentDown = false, percentUp = false;
    bool caret = false, caretDown = false, caretUp = false;
    bool ampersand = false, ampersandDown = false, ampersandUp = false;
    bool bar = false, barDown = false, barUp = false;
    bool dollar = false, dollarDown = false, dollarUp = false;
    // Letters, either case.
    bool a = false, aDown = false, aUp = false;
    bool b = false, bDown = false, bUp = false;
    bool c = false, cDown = false, cUp = false;
    bool d = false, dDown = false, dUp = false;
    bool e = false, eDown = false, eUp = false;
    bool f = false, fDown = false, fUp = false;
    bool g = false, gDown = false, gUp = false;
    bool h = false, hDown = false, hUp = false;
    bool i = false, iDown = false, iUp = false;
    bool j = false, jDown = false, jUp = false;
    bool k = false, kDown = false, kUp = false;
    bool l = false, lDown = false, lUp = false;
    bool m = false, mDown = false, mUp = false;
    bool n = false, nDown = false, nUp = false;
    bool o = false, oDown = false, oUp = false;
    bool p = false, pDown = false, pUp = false;
    bool q = false, qDown = false, qUp = false;
    bool r = false, rDown = false, rUp = false;
    bool s = false, sDown = false, sUp = false;
    bool t = false, tDown = false, tUp = false;
    bool u = false, uDown = false, uUp = false;
    bool v = false, vDown = false, vUp = false;
    bool w = false, wDown = false, wUp = false;
    bool x = false, xDown = false, xUp = false;
    bool y = false, yDown = false, yUp = false;
    bool z = false, zDown = false, zUp = false;

    // The letter pressed this frame (a lower-case one wins), 255 when none.
    // Unsigned so that the "none" value compares equal to 255.
    unsigned char letterPressed = 0;
    int digitPressed = 0;   // 0-9 pressed this frame, -1 when none
    int keyNumber = 0;      // the highest held key code, -1 when none
    bool anyDigitPressed = false;
    String keyDown;         // the printable text typed this frame
    String keyDownExtended; // the same with names for space, arrows, escape and delete

    void update();
    // Publishes the Lua table keyboard; always true.
    bool scriptInit();

    // The held, Down and Up flags of a letter, 'a' to 'z'.
    bool* letterHeld(char letter);
    bool* letterDown(char letter);
    bool* letterUp(char letter);

private:
    void pollModifiers();
    void applyRawEvents();
    void fillNamedFlags();
    void findLetterAndDigit();
    void typedText();
};

extern KEYBOARD keyboard;
