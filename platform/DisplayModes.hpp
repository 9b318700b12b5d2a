#pragma once

#include <vector>

// The screen's display modes, read from the X server through XRandR on a
// connection of its own so that it works before (and independent of) GLUT.
// The process keeps that one connection; a query that fails gives what the
// last good query read from the same display.
// A mode switch never changes the desktop's resolution: it only records the
// mode as current; the engine's window goes full screen over the desktop.

struct DisplayMode {
    unsigned int width;
    unsigned int height;
    unsigned int bitDepth;     // a 24-bit visual reports 32
    unsigned int refreshRate;  // whole hertz, 0 when unknown
};

bool operator==(const DisplayMode& a, const DisplayMode& b);

// A handle names one mode for the rest of the run (like a platform mode
// reference); null means "no mode".
using DisplayModeHandle = const DisplayMode*;

// Where the modes come from, in the platform's order. Tests supply their own.
using DisplayModeSource = std::vector<DisplayMode> (*)();

// The modes of the default screen of $DISPLAY; empty when there is no display
// (or it has never answered).
std::vector<DisplayMode> xrandrDisplayModes();
// The mode the default screen shows now; false when there is no display.
bool xrandrCurrentMode(DisplayMode& mode);

// Opens the connection for a display name, null when refused (XOpenDisplay).
struct _XDisplay;
using DisplayConnectionOpener = _XDisplay* (*)(const char* name);
// Tests replace the opener; null restores XOpenDisplay.
void setDisplayConnectionOpener(DisplayConnectionOpener opener);
// Closes the connection; the next query opens one again.
void closeDisplayConnection();

// Replaces the mode source (and the current-mode query, which then reports the
// source's first mode); null restores the X server.
void setDisplayModeSource(DisplayModeSource source);

// The same mode always gives the same handle; handles live until exit.
DisplayModeHandle displayModeHandle(const DisplayMode& mode);

// The available modes of the current source, as handles, in its order.
std::vector<DisplayModeHandle> displayAvailableModes();

// The recorded mode after a switch, otherwise the screen's current mode;
// null when there is no display.
DisplayModeHandle displayCurrentMode();

// Records the mode as current; false (and nothing recorded) for a null handle.
bool displaySwitchToMode(DisplayModeHandle mode);

// Forgets a recorded switch (tests).
void resetDisplayModeSwitch();
