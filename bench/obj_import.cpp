// Importing a 50 MB Wavefront OBJ file (a sheet of 550 x 436 quads made here): the engine's import
// beside tinyobjloader parsing the same file and expanding its result into the same list of mesh
// vertices the import makes (what an engine using tinyobjloader would do), and beside that parse
// alone; each under two page policies, the same on both sides. The ratios are printed at the end.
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

GridMesh grid{550, 436};  // a short run's is a hundredth of it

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

std::string path() { return file().folder.path + "/" + file().name; }

void BM_Obj_Orrery(benchmark::State& state) { loadWithEngine(state, Path(file().name), grid.triangles()); }

void BM_Obj_TinyobjloaderToVertices(benchmark::State& state) {
    readWithTinyobjloader(state, path(), grid.triangles(), true);
}

void BM_Obj_TinyobjloaderParse(benchmark::State& state) {
    readWithTinyobjloader(state, path(), grid.triangles(), false);
}

BENCHMARK(BM_Obj_Orrery)->ArgName("hugepages")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Obj_TinyobjloaderToVertices)->ArgName("hugepages")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Obj_TinyobjloaderParse)->ArgName("hugepages")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    if (shortRun) grid = GridMesh{55, 44};
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    std::printf("OBJ of %.1f MB:\n", file().megabytes);
    printRatios(reporter, "BM_Obj_TinyobjloaderToVertices", "BM_Obj_Orrery",
                "tinyobjloader's parse and expansion to vertices over Orrery's import (how many times as fast "
                "Orrery imports)");
    printRatios(reporter, "BM_Obj_TinyobjloaderParse", "BM_Obj_Orrery",
                "tinyobjloader's parse alone over Orrery's whole import");
    return 0;
}
