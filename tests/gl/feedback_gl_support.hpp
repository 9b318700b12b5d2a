#pragma once

// What a drawing sends to OpenGL, read back through feedback mode: each
// primitive with its vertices, in object coordinates of the orthographic
// volume the drawing ran in.

#include "gl.hpp"

#include <functional>
#include <vector>

#include "overlay_gl_support.hpp"

namespace feedbackgl {

struct Vertex3 {
    float x, y, z;
};

struct Primitive {
    enum Kind { polygon, line, point } kind;
    std::vector<Vertex3> vertices;
};

struct Primitives {
    std::vector<Primitive> all;
    int count(Primitive::Kind kind) const {
        int n = 0;
        for (const Primitive& p : all) n += p.kind == kind;
        return n;
    }
    // Triangles, however the implementation splits what it was sent: a quad
    // counts two.
    int triangles() const {
        int n = 0;
        for (const Primitive& p : all)
            if (p.kind == Primitive::polygon) n += static_cast<int>(p.vertices.size()) - 2;
        return n;
    }
    int lines() const { return count(Primitive::line); }
    int points() const { return count(Primitive::point); }
};

// Runs the drawing with the projection glOrtho(left, right, bottom, top, -10,
// 10) over the whole window and an identity model-view matrix, and maps what
// arrives back into that volume (z as the model-view z).
inline Primitives feedback(const std::function<void()>& drawing, float left = -1, float right = 1, float bottom = -1,
                           float top = 1) {
    glViewport(0, 0, overlaygl::windowWidth, overlaygl::windowHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(left, right, bottom, top, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    drawing();
    int size = glRenderMode(GL_RENDER);
    auto vertex = [&](int at) {
        return Vertex3{left + buffer[at] / overlaygl::windowWidth * (right - left),
                       bottom + buffer[at + 1] / overlaygl::windowHeight * (top - bottom),
                       // Window depth 0 is z = 10 here, depth 1 is z = -10.
                       10 - 20 * buffer[at + 2]};
    };
    Primitives found;
    for (int i = 0; i < size;) {
        GLint token = static_cast<GLint>(buffer[i++]);
        Primitive p;
        int n = 0;
        if (token == GL_POLYGON_TOKEN) {
            p.kind = Primitive::polygon;
            n = static_cast<int>(buffer[i++]);
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            p.kind = Primitive::line;
            n = 2;
        } else if (token == GL_POINT_TOKEN) {
            p.kind = Primitive::point;
            n = 1;
        } else {
            continue;  // pass-through and bitmap tokens do not occur here
        }
        for (int k = 0; k < n; ++k, i += 3) p.vertices.push_back(vertex(i));
        found.all.push_back(p);
    }
    return found;
}

}  // namespace feedbackgl
