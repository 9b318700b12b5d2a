// Importing a 50 MB Wavefront OBJ file (a sheet of 550 x 436 quads made here):
// the engine's import beside tinyobjloader, on the same file, with the ratio
// printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "grid_mesh.hpp"
#include "level.hpp"
#include "objects.hpp"
#include "ratio.hpp"

namespace {

const GridMesh grid{550, 436};

struct File {
    ScratchFolder folder{"obj"};
    std::string name = "sheet.obj";
    double megabytes = 0;
    File() {
        if (!grid.writeObj(folder.path + "/" + name)) std::abort();
        megabytes = static_cast<double>(std::filesystem::file_size(folder.path + "/" + name)) / 1e6;
    }
};

const File& file() {
    static File made;
    return made;
}

void BM_Obj_Orrery(benchmark::State& state) { loadWithEngine(state, Path(file().name), grid.triangles()); }

void BM_Obj_Tinyobjloader(benchmark::State& state) {
    readWithTinyobjloader(state, file().folder.path + "/" + file().name, grid.triangles());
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
