// The editor's geometry edits on a sheet of 60,000 vertices (20,000
// triangles): extruding 1,000 selected triangles (a patch of 25 x 20 quads),
// bridging 50 separate selected triangles (50 loops) and deleting every other
// triangle (10,000), each beside one copy of the mesh's vertices, the least
// any edit of the mesh costs. Both
// edits scan on purpose (linear searches of positions, every pair of loops):
// the ratios show what that costs at this size.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "editorBridge.hpp"
#include "editorMeshEdit.hpp"
#include "grid_mesh.hpp"
#include "ratio.hpp"

namespace {

const GridMesh grid{100, 100};

const Object& sheet() {
    static Object* mesh = [] {
        Object* made = new Object;
        grid.fill(*made);
        return made;
    }();
    return *mesh;
}

// The triangles of quads (i, j), i from i0 below i0 + columns, j from j0 below j0 + rows.
Array<int> patch(int i0, int j0, int columns, int rows) {
    Array<int> triangles;
    for (int j = j0; j < j0 + rows; ++j)
        for (int i = i0; i < i0 + columns; ++i) {
            triangles.push_back(2 * (j * grid.columns + i));
            triangles.push_back(2 * (j * grid.columns + i) + 1);
        }
    return triangles;
}

// The first triangle of every other quad of rows 10, 30, 50, 70 and 90, 50 in all, none touching another.
Array<int> scattered() {
    Array<int> triangles;
    for (int j = 10; j < 100 && triangles.size() < 50; j += 20)
        for (int i = 20; i < 40; i += 2) triangles.push_back(2 * (j * grid.columns + i));
    return triangles;
}

void copyInto(Object& mesh) {
    mesh.vertices = sheet().vertices;
    mesh.setVertexCount(sheet().getVertexCount());
}

void BM_CopyMesh(benchmark::State& state) {
    for (auto _ : state) {
        Object mesh;
        copyInto(mesh);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
}

// The edit alone is timed; each iteration edits a fresh copy.
template <class Edit>
void timeEdit(benchmark::State& state, int expectedAppended, Edit edit) {
    for (auto _ : state) {
        state.PauseTiming();
        Object mesh;
        copyInto(mesh);
        state.ResumeTiming();
        edit(mesh);
        benchmark::DoNotOptimize(mesh.vertices.data());
        state.PauseTiming();
        const bool expected = mesh.getVertexCount() == sheet().getVertexCount() + expectedAppended;
        state.ResumeTiming();
        if (!expected) {
            state.SkipWithError("the edit did not leave the vertex count it should");
            break;
        }
    }
}

void BM_ExtrudeTriangles(benchmark::State& state) {
    const Array<int> selected = patch(40, 40, 25, 20);
    // The patch's outline: 2 x (25 + 20) edges of six vertices.
    timeEdit(state, 90 * 6, [&](Object& mesh) { extrudePolygons(mesh, selected); });
}

void BM_BridgeLoops(benchmark::State& state) {
    const Array<int> selected = scattered();
    // 25 pairs of loops of four entries, 24 indices each.
    timeEdit(state, 25 * 24, [&](Object& mesh) { bridgeSelection(mesh, selected); });
}

void BM_DeleteTriangles(benchmark::State& state) {
    Array<int> everyOther;
    for (int t = 0; t < grid.triangles(); t += 2) everyOther.push_back(t);
    timeEdit(state, -grid.triangles() / 2 * 3, [&](Object& mesh) {
        Array<int> selected = everyOther;  // the delete empties the list it is given
        deletePolygons(mesh, selected);
    });
}

BENCHMARK(BM_CopyMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtrudeTriangles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BridgeLoops)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteTriangles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    for (const char* edit : {"BM_ExtrudeTriangles", "BM_BridgeLoops", "BM_DeleteTriangles"}) {
        double edited = 0, copied = 0;
        if (reporter.times(edit, "BM_CopyMesh", edited, copied))
            std::printf("%s on 60,000 vertices vs one copy of them: %.3f ms beside %.3f ms, ratio %.2fx\n", edit,
                        edited * 1e3, copied * 1e3, edited / copied);
    }
    return 0;
}
