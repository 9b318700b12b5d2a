#pragma once

#include <cstdint>

// The level loader's progress and its use of the window. A load counts its
// steps; every fifth step, with engine.loadProgressive on, it calls the Lua
// function loadProgress(fraction), and at most 20 times a second around that
// call it clears the screen, draws the 2D panels and swaps the buffers.
// Everything the load does with OpenGL and the window goes through one table
// of functions, so that a reader without a window can stand in for it.

class Level;
class TextureImage;
struct lua_State;

struct LevelLoadGraphics {
    // The first picture of a load, not swapped.
    void (*loadingScreen)(Level& level);
    // A new OpenGL texture name (the shared name of a cube map's faces).
    unsigned int (*newTextureName)();
    // Makes the image's texture now; false when it could not be built.
    bool (*upload)(TextureImage& image);
    // The progress screen: cleared to black, then (after loadProgress) the
    // 2D panels drawn and the buffers swapped.
    void (*clearScreen)();
    void (*showScreen)();
    // After a load: the texture level applied again to every image.
    void (*applyTextureLevel)();
};

// Progress of the running load: steps expected and done (both reset by each
// load), the redraw interval minus one, the steps since the last redraw (kept
// across loads, so the rhythm goes on), and when the screen was last shown.
struct LoadProgress {
    int totalPackets = 0;
    int currentPacket = 0;
    int skip = 4;
    int currentSkip = 0;
    bool screenShown = false;
    uint64_t screenShownAt = 0;  // microseconds, on the platform clock
};

// The least time between two shown progress screens: a load of many small
// records reaches a fifth step thousands of times a second, far more often
// than a display refreshes, and every swap waits on the window.
constexpr uint64_t progressScreenMicroseconds = 50000;
extern LoadProgress loadProgress;

// The window's functions; a caller without a window replaces them.
extern LevelLoadGraphics levelLoadGraphics;
LevelLoadGraphics windowGraphics();

// Counts one progress step; on every fifth calls loadProgress, and shows the
// progress screen when progressScreenMicroseconds have passed since it was last shown.
void updateProgressBar();

// The expected number of steps of a load of t textures, m materials,
// l lightmaps and o objects, in single precision with truncation.
int progressTotal(unsigned int t, unsigned int m, unsigned int l, unsigned int o);

// level.load(path): loads the file into the current level; an alert when it fails.
int luaLoad(lua_State* L);
