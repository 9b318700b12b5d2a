/*
 * Sends the polygon to OpenGL in immediate mode; lighting stays off, and blending and depth
 * testing on, after a visible polygon is drawn.
 */
#include "Polygon2d.hpp"

#include "gl.hpp"

#include "ShapeState.hpp"

namespace {

// A one-pixel checkerboard: 32 rows of 32 bits, alternating 0xAA and 0x55.
struct Checkerboard {
    GLubyte rows[128];
    Checkerboard() {
        // Four bytes make one row, so i / 4 is the row: bytes 0 to 3 get 0xAA, 4 to 7 get 0x55.
        for (int i = 0; i < 128; ++i) rows[i] = (i / 4) % 2 == 0 ? 0xAA : 0x55;
    }
};
const Checkerboard smask;

}  // namespace

void Polygon2d::addLineVertexList(Array<Vertex>* vertices) {
    mode = LINE_LIST;
    sourceVertices = vertices;
}

void Polygon2d::addPointVertexList(Array<Vertex>* vertices) {
    mode = POINT_LIST;
    sourceVertices = vertices;
}

void Polygon2d::draw() {
    if (!visible) return;
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glColor4f(colour.r, colour.g, colour.b, colour.a);
    shapeTextureState();
    if (mode == LINE_LIST) return;
    if (mode == POINT_LIST) {
        glPointSize(pointSize);
        return;
    }
    glEnable(GL_POLYGON_STIPPLE);
    glPolygonStipple(smask.rows);
    glBegin(GL_TRIANGLES);
    // Written as i + 2 so that an empty list cannot wrap the unsigned size; leftover points are
    // dropped, 7 points giving two triangles.
    for (size_t i = 0; i + 2 < points.size(); i += 3)
        for (size_t k = i; k < i + 3; ++k) glVertex3f(points[k].x, points[k].y, points[k].z);
    glEnd();
    glDisable(GL_POLYGON_STIPPLE);
}
