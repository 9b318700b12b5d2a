#include "GlutMac.hpp"

#include "gl.hpp"

#include <algorithm>
#include <cstdlib>

#include "KeyRepeat.hpp"
#include "ScriptConsole.hpp"
#include "conf.hpp"
#include "keyboardMac.hpp"
#include "mouseMac.hpp"
#include "os.h"

bool glutIsFullscreen = false;
bool glutWindowOpen = false;

namespace {

int defaultModifiers() { return glutWindowOpen ? glutGetModifiers() : 0; }

ModifierReader modifierReader = defaultModifiers;

// Which ctrl, alt and shift keys are down (bit 1 left, bit 2 right), kept
// from the modifier keys' own special events.
unsigned ctrlKeys = 0, optionKeys = 0, shiftKeys = 0;

void publishModifiers() {
    modifierKeys.ctrl = ctrlKeys != 0;
    modifierKeys.option = optionKeys != 0;
}

// True for the modifier keys' special events, which are tracked here and
// never become key codes.
bool trackModifierKey(int key, bool down) {
    // Each modifier key's event, the keys it belongs to and its bit there.
    static const struct {
        int key;
        unsigned* keys;
        unsigned bit;
    } modifiers[] = {{GLUT_KEY_SHIFT_L, &shiftKeys, 1}, {GLUT_KEY_SHIFT_R, &shiftKeys, 2},
                     {GLUT_KEY_CTRL_L, &ctrlKeys, 1},   {GLUT_KEY_CTRL_R, &ctrlKeys, 2},
                     {GLUT_KEY_ALT_L, &optionKeys, 1},  {GLUT_KEY_ALT_R, &optionKeys, 2}};
    unsigned* keys = nullptr;
    unsigned bit = 0;
    for (const auto& modifier : modifiers)
        if (modifier.key == key) keys = modifier.keys, bit = modifier.bit;
    if (!keys) return false;
    if (down)
        *keys |= bit;
    else
        *keys &= ~bit;
    // Shift's own press starts its hold, so a shift held alone through a
    // click or a drag counts; its release ends the hold, which a key released
    // before it could not.
    if (keys == &shiftKeys) {
        if (down)
            keyboard.rawDown[keyShift] = true;
        else if (!shiftKeys)
            keyboard.rawUp[keyShift] = true;
        return true;
    }
    publishModifiers();
    return true;
}

// Every other input event carries the modifier state of its moment, which
// mends a release the window never saw (the window lost the focus meanwhile).
int readAndSyncModifiers() {
    int modifiers = modifierReader();
    if (!(modifiers & GLUT_ACTIVE_SHIFT)) shiftKeys = 0;
    if (!(modifiers & GLUT_ACTIVE_CTRL))
        ctrlKeys = 0;
    else if (!ctrlKeys)
        ctrlKeys = 1;
    if (!(modifiers & GLUT_ACTIVE_ALT))
        optionKeys = 0;
    else if (!optionKeys)
        optionKeys = 1;
    publishModifiers();
    return modifiers;
}

// The window system sends ctrl+letter as the control codes 1-26 and
// backspace as 8; the keyboard knows them as the letter and as 127.
unsigned char keyCode(unsigned char key, int modifiers) {
    if ((modifiers & GLUT_ACTIVE_CTRL) && key >= 1 && key <= 26)
        return static_cast<unsigned char>(((modifiers & GLUT_ACTIVE_SHIFT) ? 'A' : 'a') + key - 1);
    if (key == 8) return keyBackspace;
    return key;
}

// The key code each control character's down event became. Return and ctrl+m
// both arrive as 13 (likewise tab, backspace and linefeed); when ctrl is let go
// first, the release comes without it and names the other key, so the release
// also lets go of the key the press was recorded as.
unsigned char controlCharacterDownCode[27] = {};

void rememberControlCharacter(unsigned char key, unsigned char code) {
    if (key >= 1 && key <= 26) controlCharacterDownCode[key] = code;
}

// An up event of the key code, with the ctrl state it came with.
void keyUp(unsigned char code, bool ctrl) {
    keyboard.rawUp[code] = true;
    keyboard.rawUpCtrl[code] = ctrl;
}

void releaseControlCharacter(unsigned char key, unsigned char code, bool ctrl) {
    if (key < 1 || key > 26) return;
    unsigned char pressedAs = controlCharacterDownCode[key];
    controlCharacterDownCode[key] = 0;
    if (pressedAs && pressedAs != code && (keyboard.held[pressedAs] || keyboard.rawDown[pressedAs]))
        keyUp(pressedAs, ctrl);
}

// Characters whose codes name the special and modifier keys (such as the
// Latin-1 letter 252, which would read as home) are not passed on.
bool reservedCode(unsigned char code) { return code == keyOption || code >= keyCtrl; }

// The other character of the same key on a US keyboard: a key released after
// shift changed arrives as that character ('H' down, 'h' up; '.' down, '>' up).
unsigned char otherCharacterOfKey(unsigned char code) {
    if (code >= 'a' && code <= 'z') return static_cast<unsigned char>(code - 'a' + 'A');
    if (code >= 'A' && code <= 'Z') return static_cast<unsigned char>(code - 'A' + 'a');
    static const char pairs[] = "1!2@3#4$5%6^7&8*9(0)-_=+[{]}\\|;:'\",<.>/?`~";
    for (int index = 0; pairs[index] != 0; ++index) {
        if (static_cast<unsigned char>(pairs[index]) == code)
            return static_cast<unsigned char>(pairs[index % 2 == 0 ? index + 1 : index - 1]);
    }
    return 0;
}

// The keys a text field takes: the printable characters, enter, backspace and
// the arrows, with the ctrl state of their own moment.
void recordTyped(int code, int modifiers) {
    bool textKey = (code >= 32 && code <= 126) || code == 13 || code == keyBackspace ||
                   (code >= keyArrowLeft && code <= keyArrowDown);
    if (textKey) keyboard.rawTyped.pushBack(TypedKey{code, (modifiers & GLUT_ACTIVE_CTRL) != 0});
}

void recordButton(bool& rawDown, bool& rawUp, bool& lastDown, bool down) {
    if (down)
        rawDown = true;
    else
        rawUp = true;
    lastDown = down;
}

// The size of the window's last reshape; 0 until the first.
int reshapedWidth = 0, reshapedHeight = 0;

// The size asked for when leaving full screen, until the window has left it;
// 0 when none is pending. Leaving full screen brings back the size the window
// had before it (freeglut's own restore, or the window manager's), which comes
// after the resize asked for with it and would replace it.
int leavingWidth = 0, leavingHeight = 0;

// Looks a mode up without inserting anything for a missing key.
DisplayModeHandle findMode(int width, int height, int bitDepth) {
    auto entry = macModes.find(
        screenModeKey(static_cast<unsigned>(width), static_cast<unsigned>(height), static_cast<unsigned>(bitDepth)));
    return entry == macModes.end() ? nullptr : entry->second;
}

void prepareModes() {
    if (!macStartMode) macStartMode = displayCurrentMode();
    if (macModes.empty()) os()->screenModes();
}

// After a switch the window covers the display in GLUT full screen.
bool enterMode(int width, int height, int bitDepth) {
    if (!switchDisplayMode(width, height, bitDepth)) return false;
    if (glutWindowOpen) glutFullScreen();
    glutIsFullscreen = true;
    return true;
}

// Set once the program ends: freeglut's own teardown at the exit then takes the
// window down, which is no close.
bool programEnding = false;

void noteProgramEnding() { programEnding = true; }

// Closing the engine's window ends the program as os.exit() does, while the
// window and its GL context still stand: freeglut would take them down first,
// and the Lua state's finalizers, which run at the exit, may still draw or
// load. A window taken down after glutWindowOpen is cleared (a test's) is not
// the engine's.
void endAtClose() {
    if (glutWindowOpen && !programEnding) std::exit(0);
}

}  // namespace

// The window system ends the program for a window side of 0 or less, and one
// far beyond what GL draws into breaks the drawing or the window system.
int windowSide(int side) { return std::clamp(side, 1, 16384); }

void windowPixelSize(int& width, int& height) {
    bool reshaped = reshapedWidth > 0 && reshapedHeight > 0;
    width = windowSide(reshaped ? reshapedWidth : conf->currentWidth);
    height = windowSide(reshaped ? reshapedHeight : conf->currentHeight);
}

bool switchDisplayMode(int width, int height, int bitDepth) {
    prepareModes();
    DisplayModeHandle mode = findMode(width, height, bitDepth);
    if (!mode) {
        console()->write("Error, could not find screen mode");
        return false;
    }
    displaySwitchToMode(mode);
    return true;
}

void setModifierReader(ModifierReader reader) { modifierReader = reader ? reader : defaultModifiers; }

void initGlut(int& argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayString("rgba double depth=24 stencil");
}

int createGlutWindow(int width, int height, const char* title) {
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(width, height);
    return glutCreateWindow(title);
}

void registerGlutCallbacks(void (*display)(), void (*idle)()) {
    glutDisplayFunc(display);
    glutReshapeFunc(Reshape);
    glutKeyboardFunc(Key);
    glutKeyboardUpFunc(KeyUp);
    glutMouseFunc(mouseEvent);
    glutIdleFunc(idle);
    glutVisibilityFunc(Visible);
    glutMotionFunc(mFunc);
    glutPassiveMotionFunc(pmFunc);
    glutSpecialFunc(specialFunc);
    glutSpecialUpFunc(specialUpFunc);
    glutCloseFunc(endAtClose);
    // Runs at the exit before freeglut's teardown, which glutInit registered.
    std::atexit(noteProgramEnding);
    // freeglut's own filter of repeats reads the keyboard as it is when it
    // handles a release: a release handled late (fast typing, a slow frame)
    // while that key is down again loses the release and the next key typed.
    // The window system can send repeats as presses alone instead.
    glutIgnoreKeyRepeat(reportRepeatsAsPresses() ? 0 : 1);
    glutWindowOpen = true;
}

// Entering full screen switches twice (the change step runs right after the
// enter step); a mode missing from the list is reported and switches nothing.
void ChangeScreenResolution(int width, int height, int bitDepth, bool fullscreen) {
    if (glutWindowOpen) glutReshapeWindow(windowSide(width), windowSide(height));

    if (!glutIsFullscreen && fullscreen) {
        if (!enterMode(width, height, bitDepth)) return;
    }
    if (glutIsFullscreen && fullscreen) {
        if (!enterMode(width, height, bitDepth)) return;
    }
    if (glutIsFullscreen && !fullscreen) {
        // The reshape above already brought the window back from full screen.
        displaySwitchToMode(macStartMode);
        glutIsFullscreen = false;
        if (glutWindowOpen) leavingWidth = windowSide(width), leavingHeight = windowSide(height);
    }
}

void Key(unsigned char key, int x, int y) {
    int modifiers = readAndSyncModifiers();
    unsigned char code = keyCode(key, modifiers);
    if (!reservedCode(code)) {
        keyboard.rawDown[code] = true;
        keyboard.rawDownCtrl[code] = (modifiers & GLUT_ACTIVE_CTRL) != 0;
        recordTyped(code, modifiers);
    }
    rememberControlCharacter(key, code);
    if (modifiers == GLUT_ACTIVE_SHIFT) keyboard.rawDown[keyShift] = true;
}

void KeyUp(unsigned char key, int x, int y) {
    int modifiers = readAndSyncModifiers();
    unsigned char code = keyCode(key, modifiers);
    unsigned char other = otherCharacterOfKey(code);
    const auto pressed = [](unsigned char c) { return keyboard.held[c] || keyboard.rawDown[c]; };
    // A key pressed as one character of its pair and released as the other
    // is the release of the character it was pressed as: the other one never
    // went down ("~" typed with shift let go first must not read as a
    // back-quote release).
    const bool otherPressed = other && pressed(other);
    const bool ctrl = (modifiers & GLUT_ACTIVE_CTRL) != 0;
    if (!reservedCode(code) && (pressed(code) || !otherPressed)) keyUp(code, ctrl);
    if (otherPressed) keyUp(other, ctrl);
    releaseControlCharacter(key, code, ctrl);
    // A release without shift ends a hold of shift whose own release was not
    // seen. With no hold it ends nothing: a shift pressed after this release,
    // before the next frame, would otherwise read as let go.
    const bool shiftHeld = keyboard.held[keyShift] || keyboard.rawDown[keyShift];
    if (modifiers != GLUT_ACTIVE_SHIFT && shiftHeld) keyboard.rawUp[keyShift] = true;
}

int specialKeyCode(int glutKey) {
    switch (glutKey) {
        case GLUT_KEY_LEFT:
            return keyArrowLeft;
        case GLUT_KEY_UP:
            return keyArrowUp;
        case GLUT_KEY_RIGHT:
            return keyArrowRight;
        case GLUT_KEY_DOWN:
            return keyArrowDown;
        case GLUT_KEY_INSERT:
            return keyInsert;
        case GLUT_KEY_HOME:
            return keyHome;
        case GLUT_KEY_PAGE_UP:
            return keyPageUp;
        case GLUT_KEY_PAGE_DOWN:
            return keyPageDown;
        default:
            return -1;
    }
}

void specialFunc(int key, int x, int y) {
    if (trackModifierKey(key, true)) return;
    int modifiers = readAndSyncModifiers();
    int code = specialKeyCode(key);
    if (code < 0) return;
    keyboard.rawDown[code] = true;
    keyboard.rawDownCtrl[code] = (modifiers & GLUT_ACTIVE_CTRL) != 0;
    recordTyped(code, modifiers);
}

void specialUpFunc(int key, int x, int y) {
    if (trackModifierKey(key, false)) return;
    const bool ctrl = (readAndSyncModifiers() & GLUT_ACTIVE_CTRL) != 0;
    int code = specialKeyCode(key);
    if (code >= 0) keyUp(static_cast<unsigned char>(code), ctrl);
}

// Each button event is kept, so a click between two frames reaches the
// script whole. The wheel arrives as buttons 3 (up) and 4 (down), a press and
// a release per step; the press counts.
void mouseEvent(int button, int state, int x, int y) {
    // The click's own modifier state mends a shift press or release the
    // window never saw (made while another window had the focus): shift-click
    // adds to a selection whatever the window saw of the key itself. Ctrl
    // comes from the same state.
    if (readAndSyncModifiers() & GLUT_ACTIVE_SHIFT)
        keyboard.rawDown[keyShift] = true;
    else if (keyboard.held[keyShift])
        keyboard.rawUp[keyShift] = true;
    mouse.rawX = static_cast<float>(x);
    mouse.rawY = static_cast<float>(y);
    bool down = state == GLUT_DOWN;
    switch (button) {
        case GLUT_LEFT_BUTTON:
            recordButton(mouse.rawLeftDown, mouse.rawLeftUp, mouse.rawLeftLastDown, down);
            break;
        case GLUT_RIGHT_BUTTON:
            recordButton(mouse.rawRightDown, mouse.rawRightUp, mouse.rawRightLastDown, down);
            break;
        case GLUT_MIDDLE_BUTTON:
            recordButton(mouse.rawMiddleDown, mouse.rawMiddleUp, mouse.rawMiddleLastDown, down);
            break;
        case 3:
            if (down) mouse.rawWheelUp = true;
            break;
        case 4:
            if (down) mouse.rawWheelDown = true;
            break;
        default:
            break;
    }
}

void mFunc(int x, int y) {
    mouse.rawX = static_cast<float>(x);
    mouse.rawY = static_cast<float>(y);
}

void pmFunc(int x, int y) {
    mouse.rawX = static_cast<float>(x);
    mouse.rawY = static_cast<float>(y);
}

// A window resized by hand keeps its size through a later engine.window.apply.
void Reshape(int width, int height) {
    reshapedWidth = width;
    reshapedHeight = height;
    if (leavingWidth > 0 && !glutGet(GLUT_FULL_SCREEN)) {
        // The first reshape once GLUT has left full screen may bring back the
        // size from before it: that size does not count, and the size asked
        // for is asked again, once.
        const bool asked = width == leavingWidth && height == leavingHeight;
        if (!asked) glutReshapeWindow(leavingWidth, leavingHeight);
        leavingWidth = leavingHeight = 0;
        if (!asked) return;
    }
    if (!conf->currentWindowed) return;
    conf->currentWidth = conf->requestedWidth = width;
    conf->currentHeight = conf->requestedHeight = height;
}

void Visible(int state) {}

void windowWarpPointer(int x, int y) {
    if (glutWindowOpen) glutWarpPointer(x, y);
}

void windowSetCursorHidden(bool hidden) {
    if (glutWindowOpen) glutSetCursor(hidden ? GLUT_CURSOR_NONE : GLUT_CURSOR_INHERIT);
}
