#pragma once

// Lets GLUT handle its window's events until a condition holds.

#include "gl.hpp"
#include "wait_until.hpp"

template <class Condition>
bool pumpUntil(Condition condition) {
    return waitUntil([&] {
        glutMainLoopEvent();
        return condition();
    });
}
