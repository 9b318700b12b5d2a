// A 512 x 512 lightmap bake of a floor under one light, with the light's
// shadows among occluders of 10, 1,000 and 10,000 triangles, beside the same
// bake without shadows, both on every core. The bake is the CPU work alone (no
// file, no texture). The last lines print how many times longer each shadowed
// bake takes than the unshadowed one, so the growth with the occluders'
// triangles shows; how many times faster the shadowed bake over 10,000
// triangles runs on every core than on one; and the time of the largest bake,
// 4096 x 4096 over 10,000 triangles.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "grid_mesh.hpp"
#include "level.hpp"
#include "light.hpp"
#include "lightmap.hpp"
#include "objects.hpp"
#include "ratio.hpp"

namespace {

// Texels along a side of the bakes; a short run's are smaller.
int side = 512;
int largestSide = 4096;
const int occluderSizes[] = {10, 1000, 10000};

// A sheet of quads, two triangles each, twice as long as wide.
GridMesh sheetOf(int triangles) {
    switch (triangles) {
        case 10:
            return GridMesh{5, 1};
        case 1000:
            return GridMesh{25, 20};
        default:
            return GridMesh{100, 50};
    }
}

// The current level while it lives: a 40 x 40 floor whose lightmap
// coordinates cover the unit square, a light 30 above its centre, and a waved
// sheet of the given number of triangles hovering 10 above the floor's middle
// 20 x 20, facing the light.
struct Scene {
    Level scene;
    Object* floor = new Object;
    Light* light = new Light;

    explicit Scene(int occluderTriangles) {
        level = &scene;
        GridMesh ground{1, 1};
        ground.fill(*floor);
        floor->name = "floor";
        floor->pos = FloatVector3d(-20, 0, -20);
        floor->scale = FloatVector3d(40, 1, 40);
        add(floor);

        if (occluderTriangles > 0) {
            const GridMesh sheet = sheetOf(occluderTriangles);
            Object* occluder = new Object;
            sheet.fill(*occluder);
            occluder->name = "sheet";
            occluder->pos = FloatVector3d(-10, 10, -10);
            occluder->scale = FloatVector3d(20.0f / sheet.columns, 1, 20.0f / sheet.rows);
            add(occluder);
        }

        light->pos = FloatVector3d(0, 30, 0);
        light->falloffStop = 1000;
        scene.lights.push_back(light);
    }
    ~Scene() { level = nullptr; }

    void add(Object* mesh) {
        scene.objects.push_back(mesh);
        mesh->update();
    }
};

void bake(benchmark::State& state, int occluderTriangles, bool shadow, int bakeSide, int threads) {
    Scene s(occluderTriangles);
    s.light->shadow = shadow;
    for (auto _ : state) {
        Array<unsigned char> image = bakeLightmap(*s.floor, bakeSide, bakeSide, threads);
        if (image.empty()) state.SkipWithError("nothing baked");
        benchmark::DoNotOptimize(image.data());
    }
    state.counters["texels_per_second"] =
        benchmark::Counter(static_cast<double>(bakeSide) * bakeSide, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_BakeWithoutShadows(benchmark::State& state) {
    bake(state, static_cast<int>(state.range(0)), false, side, bakeThreads());
}
BENCHMARK(BM_BakeWithoutShadows)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BakeWithShadows(benchmark::State& state) {
    bake(state, static_cast<int>(state.range(0)), true, side, bakeThreads());
}
BENCHMARK(BM_BakeWithShadows)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BakeWithShadowsOnOneCore(benchmark::State& state) {
    bake(state, static_cast<int>(state.range(0)), true, side, 1);
}
BENCHMARK(BM_BakeWithShadowsOnOneCore)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LargestBakeWithShadows(benchmark::State& state) {
    bake(state, static_cast<int>(state.range(0)), true, largestSide, bakeThreads());
}
BENCHMARK(BM_LargestBakeWithShadows)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    if (shortRun) {
        side = 64;
        largestSide = 128;
    }
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    for (int triangles : occluderSizes) {
        double shadowed = 0, plain = 0;
        const std::string name = "BM_BakeWithShadows/" + std::to_string(triangles) + "/real_time";
        if (reporter.times(name, "BM_BakeWithoutShadows/10000/real_time", shadowed, plain))
            std::printf("%d x %d bake, shadows among %d occluder triangles vs no shadows: %.2fx the time\n", side, side,
                        triangles, shadowed / plain);
    }
    double one = 0, all = 0;
    if (reporter.times("BM_BakeWithShadowsOnOneCore/10000/real_time", "BM_BakeWithShadows/10000/real_time", one, all))
        std::printf("%d x %d bake with shadows, one core vs %d threads: %.2fx the time\n", side, side, bakeThreads(),
                    one / all);
    const auto largest = reporter.seconds().find("BM_LargestBakeWithShadows/10000/real_time");
    if (largest != reporter.seconds().end())
        std::printf("%d x %d bake, shadows among 10000 occluder triangles: %.2f s\n", largestSide, largestSide,
                    largest->second);
    return 0;
}
