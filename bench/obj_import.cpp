// Importing a 50 MB Wavefront OBJ file (a sheet of 550 x 436 quads made here):
// the engine's import beside tinyobjloader, on the same file, with the ratio
// printed at the end.
#include <benchmark/benchmark.h>
#include <tiny_obj_loader.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "MacOs.hpp"
#include "ScriptConsole.hpp"
#include "grid_mesh.hpp"
#include "level.hpp"
#include "objects.hpp"
#include "ratio.hpp"

namespace {

const GridMesh grid{550, 436};

struct File {
    std::string folder;
    std::string name = "sheet.obj";
    double megabytes = 0;
    File() {
        char pattern[] = "/tmp/orrery-bench-obj-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "/tmp";
        // Relative paths lead from the working folder.
        if (chdir(folder.c_str()) != 0) std::abort();
        os()->resourceFolder = folder + "/";
        if (!grid.writeObj(folder + "/" + name)) std::abort();
        megabytes = static_cast<double>(std::filesystem::file_size(folder + "/" + name)) / 1e6;
    }
    ~File() {
        std::remove((folder + "/" + name).c_str());
        rmdir(folder.c_str());
    }
};

const File& file() {
    static File made;
    return made;
}

void BM_Obj_Orrery(benchmark::State& state) {
    const Path path(file().name);
    for (auto _ : state) {
        Level scene;
        level = &scene;
        if (!scene.load(path) || scene.objects.empty() || scene.objects[0]->getVertexCount() != grid.triangles() * 3)
            state.SkipWithError("not imported");
        benchmark::DoNotOptimize(scene.objects.data());
        level = nullptr;
    }
}

void BM_Obj_Tinyobjloader(benchmark::State& state) {
    const std::string path = file().folder + "/" + file().name;
    for (auto _ : state) {
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warn, err;
        if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, path.c_str()) || shapes.empty() ||
            shapes[0].mesh.indices.size() != static_cast<size_t>(grid.triangles()) * 3)
            state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(shapes.data());
    }
}

BENCHMARK(BM_Obj_Orrery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Obj_Tinyobjloader)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    double ours = 0, theirs = 0;
    if (reporter.times("BM_Obj_Orrery", "BM_Obj_Tinyobjloader", ours, theirs))
        std::printf("OBJ of %.1f MB: Orrery %.1f ms, tinyobjloader %.1f ms, Orrery imports %.2fx as fast\n",
                    file().megabytes, ours * 1e3, theirs * 1e3, theirs / ours);
    return 0;
}
