#pragma once

// The editor's 2D polygon of its UV window: points drawn as stippled
// triangles, or a record of the vertex list it was given for line or point
// display.

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "Types.hpp"

struct Vertex;

class Polygon2d {
public:
    // How the polygon shows.
    enum Mode { TRIANGLES = 0, LINE_LIST = 1, POINT_LIST = 2 };

    Array<FloatVector3d> points;
    Array<Vertex>* sourceVertices = nullptr;  // not owned
    int mode = TRIANGLES;
    float pointSize = 1;
    FloatVector3d position;  // set by the editor; the drawing does not read it
    FloatVector3d scale;     // likewise
    Color colour{0, 0, 0, 0};
    String name;
    bool visible = true;

    // Stippled triangles of every three points in filled mode; in the list
    // modes the point size only, nothing visible.
    void draw();

    void clearVertices() { points.clear(); }
    void addVertex(FloatVector3d point) { points.push_back(point); }
    void addLineVertexList(Array<Vertex>* vertices);
    void addPointVertexList(Array<Vertex>* vertices);
};
