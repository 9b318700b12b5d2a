// Loading 100,000 triangles: a level file saved by the engine, read by
// Level::load, beside tinyobjloader reading the same geometry as an OBJ file.
// The ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <tiny_obj_loader.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "MacOs.hpp"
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

// The two files, made once in a scratch folder that is also the resource folder.
struct Files {
    std::string folder;
    std::string levelFile = "grid.kxl";
    std::string obj;
    Files() {
        char pattern[] = "/tmp/orrery-bench-level-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "/tmp";
        obj = folder + "/grid.obj";
        if (chdir(folder.c_str()) != 0) std::abort();
        os()->resourceFolder = folder + "/";
        levelLoadGraphics = noWindow();
        Level scene;
        ::level = &scene;
        scene.add("grid", "mesh");
        grid.fill(*scene.objectMap["grid"]);
        if (!scene.save(Path(levelFile), true) || !grid.writeObj(obj)) std::abort();
        ::level = nullptr;
    }
    ~Files() {
        std::remove((folder + "/" + levelFile).c_str());
        std::remove(obj.c_str());
        rmdir(folder.c_str());
    }
};

const Files& files() {
    static Files made;
    return made;
}

void BM_LevelFile_Orrery(benchmark::State& state) {
    const Path path(files().levelFile);
    for (auto _ : state) {
        Level scene;
        level = &scene;
        if (!scene.load(path) || scene.objects.empty() || scene.objects[0]->getVertexCount() != grid.triangles() * 3)
            state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(scene.objects.data());
        level = nullptr;
    }
}

void BM_Obj_Tinyobjloader(benchmark::State& state) {
    for (auto _ : state) {
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warn, err;
        if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, files().obj.c_str()) || shapes.empty() ||
            shapes[0].mesh.indices.size() != static_cast<size_t>(grid.triangles()) * 3)
            state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(shapes.data());
    }
}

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
