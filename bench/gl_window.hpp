#pragma once

// A GLUT window for the benchmarks that draw: made once, on $DISPLAY (run them
// under tools/with-xvfb); false without a display, and the program says so.

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "GlutMac.hpp"
#include "conf.hpp"
#include "gl.hpp"
#include "hardware.hpp"

inline bool openBenchWindow(int width, int height) {
    if (std::getenv("DISPLAY") == nullptr) {
        std::printf("no display: run under tools/with-xvfb\n");
        return false;
    }
    int argc = 1;
    char name[] = "orrery_bench";
    char* argv[] = {name, nullptr};
    initGlut(argc, argv);
    createGlutWindow(width, height, "bench");
    return true;
}

// The window of the benchmarks that draw or pick through the engine: conf points at
// settings sized like the window, widescreen off, and the viewport covers the
// window. False without a display.
inline bool openEngineWindow(Conf& settings, int width, int height) {
    if (!openBenchWindow(width, height)) return false;
    settings.currentWidth = width;
    settings.currentHeight = height;
    settings.widescreenOn = false;
    conf = &settings;
    glViewport(0, 0, width, height);
    return true;
}

// Sets hardware's GPU-program flags as the window's GL offers them, for the benchmarks that load
// programs without the engine's whole probe of the driver.
inline void useDriverProgramFlags() {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    hardware.fragmentProgram = extensionListed(extensions, "GL_ARB_fragment_program");
    hardware.vertexProgram = extensionListed(extensions, "GL_ARB_vertex_program");
}

// What the window's back buffer holds, RGBA by row from the bottom: the picture a side of a drawing
// benchmark left, to hold beside its peer's.
inline std::vector<unsigned char> windowPixels(int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
