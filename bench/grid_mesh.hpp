#pragma once

// Geometry made here for the loading benchmarks: a gently waved sheet of
// columns x rows quads, two triangles each, with normals and texture
// coordinates; as engine vertices (three per triangle) or as Wavefront OBJ
// text (shared positions, coordinates and normals, one "f" line per triangle).
// The engine vertices are one run of triangles, marked as the engine's own
// imports mark it (3 on the first vertex, 1 on the last): the drawing paths
// issue nothing for vertices outside a run.

#include <benchmark/benchmark.h>
#include <sys/prctl.h>
#include <tiny_obj_loader.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "MacOs.hpp"
#include "level.hpp"
#include "objects.hpp"
#include "ratio.hpp"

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

    // The corners of the two triangles of quad (i, j), (a, d, c) then (a, c, b): counter-clockwise
    // seen from above, the side the normals face, so that culling keeps them.
    template <class Visit>
    void corners(Visit visit) const {
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i) {
                const int quad[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
                for (int corner : {0, 3, 2, 0, 2, 1}) visit(quad[corner][0], quad[corner][1]);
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
        if (!mesh.vertices.empty()) {
            mesh.vertices.front().marker = 3;
            mesh.vertices.back().marker = 1;
        }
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

// A scratch folder that is the working and the resource folder while the
// benchmark runs (relative level paths lead from both); removed at the end.
struct ScratchFolder {
    std::string path;
    explicit ScratchFolder(const std::string& tag) {
        std::string pattern = "/tmp/orrery-bench-" + tag + "-XXXXXX";
        if (!mkdtemp(&pattern[0]) || chdir(pattern.c_str()) != 0) std::abort();
        path = pattern;
        os()->resourceFolder = path + "/";
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// Which pages both sides of a comparison get: 4 KB pages only (transparent huge pages switched off
// for the whole process), or 2 MB pages wherever a side asks for them (the engine's vertex lists
// do; so do the baselines' vertex lists, which are made the same way).
enum class PagePolicy { small = 0, huge = 1 };

inline const char* pagePolicyName(PagePolicy policy) {
    return policy == PagePolicy::huge ? "huge pages where asked for" : "4 KB pages only";
}

inline void usePagePolicy(PagePolicy policy) {
    prctl(PR_SET_THP_DISABLE, policy == PagePolicy::small ? 1 : 0, 0, 0, 0);
}

// The policy a case runs under: its first argument.
inline PagePolicy pagePolicy(const benchmark::State& state) {
    return state.range(0) == 1 ? PagePolicy::huge : PagePolicy::small;
}

// tinyobjloader's parse of the file; false when it did not give one shape of that many triangles.
inline bool parseWithTinyobjloader(const std::string& file, int triangles, tinyobj::attrib_t& attrib,
                                   std::vector<tinyobj::shape_t>& shapes) {
    std::vector<tinyobj::material_t> materials;
    std::string warn, err;
    return tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, file.c_str()) && shapes.size() == 1 &&
           shapes[0].mesh.indices.size() == static_cast<size_t>(triangles) * 3;
}

// What an engine using tinyobjloader does next: one mesh vertex per corner, as the engine's own
// import makes it (position, normal, texture coordinate also in every layer), in a vertex list
// sized once.
inline void expandTinyobj(const tinyobj::attrib_t& attrib, const tinyobj::shape_t& shape, Object& mesh) {
    const std::vector<tinyobj::index_t>& indices = shape.mesh.indices;
    mesh.reserveVertices(static_cast<int>(indices.size()));
    for (const tinyobj::index_t& corner : indices) {
        Vertex v;
        if (corner.vertex_index >= 0) {
            const float* p = &attrib.vertices[3 * static_cast<size_t>(corner.vertex_index)];
            v.pos = FloatVector3d(p[0], p[1], p[2]);
        }
        if (corner.normal_index >= 0) {
            const float* n = &attrib.normals[3 * static_cast<size_t>(corner.normal_index)];
            v.normal = FloatVector3d(n[0], n[1], n[2]);
        }
        if (corner.texcoord_index >= 0) {
            const float* t = &attrib.texcoords[2 * static_cast<size_t>(corner.texcoord_index)];
            v.uv = FloatVector2d(t[0], t[1]);
        }
        for (FloatVector2d& layer : v.layerUv) layer = v.uv;
        mesh.addVertex(v);
    }
    mesh.setVertexCount(static_cast<int>(indices.size()));
}

// The baseline: tinyobjloader reading the OBJ file once per iteration, then, when expand is set,
// making the mesh vertices of its result.
inline void readWithTinyobjloader(benchmark::State& state, const std::string& file, int triangles, bool expand) {
    usePagePolicy(pagePolicy(state));
    for (auto _ : state) {
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        if (!parseWithTinyobjloader(file, triangles, attrib, shapes)) {
            state.SkipWithError("not loaded");
            break;
        }
        if (expand) {
            Object mesh;
            expandTinyobj(attrib, shapes[0], mesh);
            benchmark::DoNotOptimize(mesh.vertices.data());
        }
        benchmark::DoNotOptimize(shapes.data());
    }
    state.SetLabel(pagePolicyName(pagePolicy(state)));
}

// The engine: Level::load of the file into a fresh current level once per
// iteration, the level's destruction included.
inline void loadWithEngine(benchmark::State& state, const Path& file, int triangles) {
    usePagePolicy(pagePolicy(state));
    for (auto _ : state) {
        Level scene;
        level = &scene;
        if (!scene.load(file) || scene.objects.empty() || scene.objects[0]->getVertexCount() != triangles * 3)
            state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(scene.objects.data());
        level = nullptr;
    }
    state.SetLabel(pagePolicyName(pagePolicy(state)));
}

// Prints, under both page policies, the time of case a divided by the time of case b, after what
// says what that ratio means.
inline void printRatios(const RatioReporter& reporter, const std::string& a, const std::string& b, const char* what) {
    for (PagePolicy policy : {PagePolicy::small, PagePolicy::huge}) {
        const std::string arg = "/hugepages:" + std::to_string(static_cast<int>(policy));
        double aSeconds = 0, bSeconds = 0;
        if (reporter.times(a + arg, b + arg, aSeconds, bSeconds))
            std::printf("%s, %s on both sides: %.2f ms / %.2f ms = %.2f\n", what, pagePolicyName(policy),
                        aSeconds * 1e3, bSeconds * 1e3, aSeconds / bSeconds);
    }
}
