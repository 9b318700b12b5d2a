#pragma once

// Lets GLUT handle its windows' events until a condition holds. GLUT makes each
// window current to run its callbacks, so the caller's window is made current
// again after every event, before the condition is checked and when it returns.

#include "gl.hpp"
#include "wait_until.hpp"

template <class Condition>
bool pumpUntil(Condition condition) {
    const int window = glutGetWindow();
    return waitUntil([&] {
        glutMainLoopEvent();
        if (window != 0 && glutGetWindow() != window) glutSetWindow(window);
        return condition();
    });
}
