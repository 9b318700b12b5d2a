#pragma once

// A GLUT window for the benchmarks that draw: made once, on $DISPLAY (run them
// under tools/with-xvfb); false without a display, and the program says so.

#include <cstdio>
#include <cstdlib>

#include "gl.hpp"

inline bool openBenchWindow(int width, int height) {
    if (std::getenv("DISPLAY") == nullptr) {
        std::printf("no display: run under tools/with-xvfb\n");
        return false;
    }
    int argc = 1;
    char name[] = "orrery_bench";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayString("rgba double depth=24 stencil");
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(width, height);
    glutCreateWindow("bench");
    return true;
}
