// The walking camera's sweep (one physics.trace, half a frame's movement) over a
// floor of about a million triangles: as one mesh of 707 x 707 unit quads, and
// as 10,000 meshes of 7 x 7 quads each. The camera stands on the floor and
// steps forward and down, so each pass of the sweep meets it.
#include <benchmark/benchmark.h>

#include "camera.hpp"
#include "level.hpp"
#include "objects.hpp"
#include "ratio.hpp"

namespace {

// n x n unit quads, two triangles each facing up, from (x, 0, z).
Object* floorGrid(Level& scene, int n, float x, float z) {
    Object* mesh = new Object;
    auto corner = [&](int i, int j) {
        Vertex v;
        v.pos = FloatVector3d(x + i, 0, z + j);
        return v;
    };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (const Vertex& v : {corner(i, j + 1), corner(i + 1, j + 1), corner(i + 1, j), corner(i, j + 1),
                                    corner(i + 1, j), corner(i, j)})
                mesh->addVertex(v);
    mesh->setVertexCount(static_cast<int>(mesh->vertices.size()));
    scene.objects.push_back(mesh);
    scene.collideObjects.push_back(mesh);
    return mesh;
}

void sweep(benchmark::State& state, Level& scene) {
    level = &scene;
    Camera& camera = *scene.camera;
    // The first sweep makes each mesh's world copy of its corners.
    DoubleVector3d reached = camera.GetPosition({0.5, 8.008, 0.5}, {0.1, -0.5, 0.25});
    for (auto _ : state) benchmark::DoNotOptimize(reached = camera.GetPosition({0.5, 8.008, 0.5}, {0.1, -0.5, 0.25}));
    level = nullptr;
    if (!(reached.y > 8 && reached.y < 8.01)) state.SkipWithError("the sweep did not stay on the floor");
}

// Quads along a side of the one mesh, and meshes along a side of the many; a short run's floor
// is a hundredth of the size, around the same camera.
int side = 707, meshesAlong = 100;

void BM_SweepOneMeshOfAMillionTriangles(benchmark::State& state) {
    Level scene;
    const float corner = -static_cast<float>(side / 2);
    floorGrid(scene, side, corner, corner);
    sweep(state, scene);
}

void BM_SweepTenThousandMeshes(benchmark::State& state) {
    Level scene;
    const float corner = -3.5f * meshesAlong;
    for (int k = 0; k < meshesAlong * meshesAlong; ++k)
        floorGrid(scene, 7, (k % meshesAlong) * 7.0f + corner, (k / meshesAlong) * 7.0f + corner);
    sweep(state, scene);
}

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    if (shortRun) {
        side = 71;
        meshesAlong = 10;
    }
    BENCHMARK(BM_SweepOneMeshOfAMillionTriangles)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_SweepTenThousandMeshes)->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    return runBenchmarks(argc, argv, reporter) ? 0 : 1;
}
