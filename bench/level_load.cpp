// Loading 100,000 triangles: a level file saved by the engine, read by
// Level::load, beside tinyobjloader reading the same geometry as an OBJ file.
// The ratio is printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "grid_mesh.hpp"
#include "level.hpp"
#include "levelLoadProgressive.hpp"
#include "objects.hpp"
#include "ratio.hpp"

namespace {

const GridMesh grid{250, 200};  // 100,000 triangles

LevelLoadGraphics noWindow() {
    return {[](Level&) {}, [] { return 1u; }, [](TextureImage&) { return true; }, [] {}, [] {}, [] {}};
}

// The level saved by the engine and the OBJ file, made once.
struct Files {
    ScratchFolder folder{"level"};
    std::string level = "grid.kxl";
    std::string obj = folder.path + "/grid.obj";
    Files() {
        levelLoadGraphics = noWindow();
        Level scene;
        ::level = &scene;
        scene.add("grid", "mesh");
        grid.fill(*scene.objectMap["grid"]);
        if (!scene.save(Path(level), true) || !grid.writeObj(obj)) std::abort();
        ::level = nullptr;
    }
};

const Files& files() {
    static Files made;
    return made;
}

void BM_LevelFile_Orrery(benchmark::State& state) { loadWithEngine(state, Path(files().level), grid.triangles()); }

void BM_Obj_Tinyobjloader(benchmark::State& state) { readWithTinyobjloader(state, files().obj, grid.triangles()); }

BENCHMARK(BM_LevelFile_Orrery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Obj_Tinyobjloader)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    double ours = 0, theirs = 0;
    if (reporter.times("BM_LevelFile_Orrery", "BM_Obj_Tinyobjloader", ours, theirs))
        std::printf(
            "100,000 triangles: level file %.2f ms, tinyobjloader's OBJ %.2f ms, the level file loads %.2fx as fast\n",
            ours * 1e3, theirs * 1e3, theirs / ours);
    return 0;
}
