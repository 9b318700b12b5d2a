#pragma once

// What the picking benchmarks click on: their window with the engine's current
// level, and flat sheets of triangles facing the camera.

#include "camera.hpp"
#include "conf.hpp"
#include "gl_window.hpp"
#include "level.hpp"
#include "objects.hpp"

// The window of a picking benchmark (see openEngineWindow) and the level that
// is the engine's current level while this lasts.
class PickingScene {
public:
    // Opens the window and makes scene the current level, its camera at cameraAt.
    // False without a display.
    bool open(int width, int height, DoubleVector3d cameraAt) {
        // The settings outlive the level: conf points at them until the process ends.
        static Conf settings;
        if (!openEngineWindow(settings, width, height)) return false;
        level = &scene;
        scene.camera->pos = cameraAt;
        return true;
    }
    ~PickingScene() { level = nullptr; }

    Level scene;
};

// A sheet of columns x rows quads, two triangles each, in the plane z = 0
// facing +z: quad (i, j) spans x from (firstColumn + i) * quadWidth and y from
// (firstRow + j) * quadHeight.
struct FlatSheet {
    int columns;
    int rows;
    float quadWidth;
    float quadHeight;
    int firstColumn = 0;
    int firstRow = 0;

    void fill(Object& mesh) const {
        auto corner = [&](int i, int j) {
            Vertex v;
            v.pos = FloatVector3d((firstColumn + i) * quadWidth, (firstRow + j) * quadHeight, 0);
            v.normal = FloatVector3d(0, 0, 1);
            return v;
        };
        mesh.reserveVertices(columns * rows * 6);
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i)
                for (const Vertex& v : {corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j),
                                        corner(i + 1, j + 1), corner(i, j + 1)})
                    mesh.addVertex(v);
        mesh.setVertexCount(static_cast<int>(mesh.vertices.size()));
    }
};
