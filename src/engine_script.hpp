#pragma once

// The Lua face of the settings record conf: the table engine, bound field by
// field, with the engine's Lua functions, and the clock globals time, fps and
// frameTime.

class Engine {
public:
    // Registers the globals and the table; the first Lua registration of the
    // start-up. Needs conf to exist. Returns true.
    static bool init();
};

// engine.window.apply: makes the requested window values current, through the
// nearest display mode when full screen is requested.
void applyWindowSettings();

// The display-mode switch applyWindowSettings uses; ChangeScreenResolution
// unless a test puts a recorder in its place.
using ScreenResolutionChanger = void (*)(int width, int height, int bitDepth, bool fullscreen);
extern ScreenResolutionChanger screenResolutionChanger;
