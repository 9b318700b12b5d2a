#pragma once

// The GLUT window's callbacks and display-mode changes. The callbacks only
// record raw events in the keyboard and mouse records (and a new window size
// in conf); the frame's update turns them into per-frame state.

// True while the window is full screen on a switched display mode.
extern bool glutIsFullscreen;

// True once the window exists and its callbacks are registered; until then the
// operations below that need a window leave GLUT alone (GLUT ends the process
// when called before it is initialised).
extern bool glutWindowOpen;

// Initialises GLUT (argc and argv as main has them) and asks for the display
// every window of the engine has: RGBA, double-buffered, 24-bit depth, and a
// stencil for the level masks (GLUT gives none unless asked).
void initGlut(int& argc, char** argv);

// Creates a window of that size at the screen's top left corner (without a
// window manager it would open at (-1, -1)); its GLUT id.
int createGlutWindow(int width, int height, const char* title);

// Registers the eleven callbacks in the start-up's order (display, reshape,
// keyboard, keyboard up, mouse, idle, visibility, motion, passive motion,
// special, special up), has a held key repeat as presses alone (GLUT's own
// repeat filter off) or, where the window system cannot, has GLUT drop the
// repeats, and sets glutWindowOpen. Call it once the window is created and
// current.
void registerGlutCallbacks(void (*display)(), void (*idle)());

// A window side (width or height) within what the window can have, 1 to 16384
// pixels. Every path that sizes the window goes through it.
int windowSide(int side);

// The size the window's pixels really have: that of its last reshape (the
// current size before the first), kept within windowSide. A size just asked
// for (engine.window.apply) reaches the window only between frames.
void windowPixelSize(int& width, int& height);

// Resizes the window, and enters, changes or leaves a full-screen display mode.
void ChangeScreenResolution(int width, int height, int bitDepth, bool fullscreen);

// Switches the display to the mode of that size and depth (capturing the
// mode to return to first); a mode not in the list writes "Error, could not
// find screen mode" to the console, switches nothing and gives false. The
// start-up's full-screen start uses it before the window opens.
bool switchDisplayMode(int width, int height, int bitDepth);

// The callbacks.
void Key(unsigned char key, int x, int y);
void KeyUp(unsigned char key, int x, int y);
void specialFunc(int key, int x, int y);
void specialUpFunc(int key, int x, int y);
void mouseEvent(int button, int state, int x, int y);
void mFunc(int x, int y);
void pmFunc(int x, int y);
void Reshape(int width, int height);
void Visible(int state);

// The key code of a GLUT special key (arrows 247-250, insert 251, home 252,
// page up 253, page down 254), -1 for keys that have none (end, F1-F12, the
// modifier keys and the rest).
int specialKeyCode(int glutKey);

// Where the callbacks read the modifier state (GLUT_ACTIVE_* bits) of the
// event in progress. By default glutGetModifiers() once the window is open and
// none before; tests give their own. Null restores the default.
using ModifierReader = int (*)();
void setModifierReader(ModifierReader reader);

// Pointer services of the window for the mouse's update; they do nothing
// while no window is open.
void windowWarpPointer(int x, int y);
void windowSetCursorHidden(bool hidden);
