#pragma once

// Geometry made here for the loading benchmarks: a gently waved sheet of
// columns x rows quads, two triangles each, with normals and texture
// coordinates; as engine vertices (three per triangle) or as Wavefront OBJ
// text (shared positions, coordinates and normals, one "f" line per triangle).

#include <cmath>
#include <cstdio>
#include <string>

#include "objects.hpp"

struct GridMesh {
    int columns;
    int rows;

    int triangles() const { return columns * rows * 2; }

    // Corner (i, j) of the sheet, i along the columns.
    FloatVector3d position(int i, int j) const {
        return FloatVector3d(static_cast<float>(i), 0.25f * std::sin(0.1f * i) * std::cos(0.1f * j),
                             static_cast<float>(j));
    }
    FloatVector3d normal(int i, int j) const {
        FloatVector3d n(-0.025f * std::cos(0.1f * i) * std::cos(0.1f * j), 1,
                        0.025f * std::sin(0.1f * i) * std::sin(0.1f * j));
        const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        return FloatVector3d(n.x / length, n.y / length, n.z / length);
    }
    FloatVector2d uv(int i, int j) const {
        return FloatVector2d(static_cast<float>(i) / columns, static_cast<float>(j) / rows);
    }

    // The corners of triangle t of quad (i, j): (a, b, c) then (a, c, d).
    template <class Visit>
    void corners(Visit visit) const {
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i) {
                const int quad[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
                for (int corner : {0, 1, 2, 0, 2, 3}) visit(quad[corner][0], quad[corner][1]);
            }
    }

    void fill(Object& mesh) const {
        mesh.reserveVertices(triangles() * 3);
        corners([&](int i, int j) {
            Vertex v;
            v.pos = position(i, j);
            v.normal = normal(i, j);
            v.uv = uv(i, j);
            for (FloatVector2d& layer : v.layerUv) layer = v.uv;
            mesh.addVertex(v);
        });
        mesh.setVertexCount(triangles() * 3);
    }

    // The OBJ text, written to the file; false when it could not be.
    bool writeObj(const std::string& file) const {
        std::FILE* out = std::fopen(file.c_str(), "w");
        if (!out) return false;
        std::fprintf(out, "# a waved sheet of %d x %d quads\no grid\n", columns, rows);
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= columns; ++i) {
                const FloatVector3d p = position(i, j);
                std::fprintf(out, "v %f %f %f\n", p.x, p.y, p.z);
            }
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= columns; ++i) {
                const FloatVector2d t = uv(i, j);
                std::fprintf(out, "vt %f %f\n", t.x, t.y);
            }
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= columns; ++i) {
                const FloatVector3d n = normal(i, j);
                std::fprintf(out, "vn %f %f %f\n", n.x, n.y, n.z);
            }
        int written = 0;
        corners([&](int i, int j) {
            const int index = j * (columns + 1) + i + 1;
            std::fprintf(out, written % 3 == 0 ? "f %d/%d/%d" : " %d/%d/%d", index, index, index);
            if (++written % 3 == 0) std::fputc('\n', out);
        });
        return std::fclose(out) == 0;
    }
};
