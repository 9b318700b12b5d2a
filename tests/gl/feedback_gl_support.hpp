#pragma once

// What a drawing sends to OpenGL, caught in feedback mode: the primitives it
// makes and their vertices in window coordinates with their colours (the
// 800 x 600 test window, identity matrices unless the caller sets others).

#include "gl.hpp"

#include <functional>
#include <vector>

namespace feedbackgl {

struct WindowPoint {
    float x, y, z;
    float r, g, b, a;
};

struct Primitives {
    int polygons = 0, lines = 0, points = 0;
    // The polygons as triangles, however the implementation splits what it
    // was sent: a quad counts two.
    int triangles = 0;
    std::vector<WindowPoint> lineEnds;  // two per line, in drawing order
    std::vector<WindowPoint> corners;   // of every polygon, in drawing order
    std::vector<WindowPoint> pointsAt;  // one per point
};

inline void identityMatrices() {
    glViewport(0, 0, 800, 600);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Runs drawing under the current matrices and counts what reached the window.
inline Primitives feedback(const std::function<void()>& drawing) {
    std::vector<GLfloat> buffer(1 << 16);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    drawing();
    int size = glRenderMode(GL_RENDER);
    const int vertex = 7;  // x, y, z, r, g, b, a
    auto at = [&](int i) {
        return WindowPoint{buffer[i],     buffer[i + 1], buffer[i + 2], buffer[i + 3],
                           buffer[i + 4], buffer[i + 5], buffer[i + 6]};
    };
    Primitives found;
    for (int i = 0; i < size;) {
        GLint token = static_cast<GLint>(buffer[i++]);
        if (token == GL_POLYGON_TOKEN) {
            ++found.polygons;
            int n = static_cast<int>(buffer[i++]);
            found.triangles += n - 2;
            for (int k = 0; k < n; ++k, i += vertex) found.corners.push_back(at(i));
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            ++found.lines;
            found.lineEnds.push_back(at(i));
            found.lineEnds.push_back(at(i + vertex));
            i += 2 * vertex;
        } else if (token == GL_POINT_TOKEN) {
            ++found.points;
            found.pointsAt.push_back(at(i));
            i += vertex;
        } else {
            i += 1;  // pass-through and bitmap tokens do not occur here
        }
    }
    return found;
}

}  // namespace feedbackgl
