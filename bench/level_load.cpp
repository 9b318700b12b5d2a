// Loading 100,000 triangles from a level file saved by the engine, three ways, each under two
// page policies (4 KB pages only, then 2 MB pages wherever a side asks for them, on both sides):
// - Level::load, the engine's loader;
// - the floor: reading the same file with read() and writing the same final vertex list once
//   (each 64-byte record decoded straight into its vertex), the least any loader of this
//   format must do;
// - tinyobjloader reading the same geometry as an OBJ file and expanding it into the same
//   vertex list.
// The ratios are printed at the end, then the peak memory of loading a level of a million
// triangles beside the vertex list the load keeps.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "grid_mesh.hpp"
#include "level.hpp"
#include "levelFileReader.hpp"
#include "levelLoadProgressive.hpp"
#include "levelRecordRead.hpp"
#include "objects.hpp"
#include "ratio.hpp"

namespace {

GridMesh grid{250, 200};  // 100,000 triangles; a short run's, 4,000

LevelLoadGraphics noWindow() {
    return {[](Level&) {}, [] { return 1u; }, [](TextureImage&) { return true; }, [] {}, [] {}, [] {}};
}

// The level saved by the engine and the OBJ file, made once, with where the level file's vertex
// records stand.
struct Files {
    ScratchFolder folder{"level"};
    std::string level = "grid.kxl";
    std::string obj = folder.path + "/grid.obj";
    uint64_t verticesAt = 0;
    uint32_t vertexCount = 0;
    Files() {
        levelLoadGraphics = noWindow();
        Level scene;
        ::level = &scene;
        scene.add("grid", "mesh");
        grid.fill(*scene.objectMap["grid"]);
        if (!scene.save(Path(level), true) || !grid.writeObj(obj)) std::abort();
        ::level = nullptr;
        findVertices();
    }
    // The one object record's fields up to its vertex records.
    void findVertices() {
        std::ifstream in(folder.path + "/" + level, std::ios::binary);
        LevelFileReader file(&in);
        uint32_t counts[SECTION_COUNT], offsets[SECTION_COUNT];
        readSectionHeader(file, counts, offsets);
        file.seek(readSectionTable(file, offsets[SECTION_OBJECTS], counts[SECTION_OBJECTS])[0]);
        file.skip(1 + 4 * 4);  // kind, flags, material, lightmap, depth
        file.string();         // name
        file.string();         // script name
        for (int slot = 0; slot < 3; ++slot) {
            file.string();
            file.i32();
        }
        file.skip(36);  // transform
        vertexCount = file.u32();
        verticesAt = file.position();
        if (!file.ok() || vertexCount != static_cast<uint32_t>(grid.triangles()) * 3) std::abort();
    }
};

const Files& files() {
    static Files made;
    return made;
}

void BM_LevelFile_Orrery(benchmark::State& state) { loadWithEngine(state, Path(files().level), grid.triangles()); }

FloatVector3d vector3(const unsigned char* b) {
    float f[3];
    std::memcpy(f, b, sizeof f);
    return FloatVector3d(f[0], f[1], f[2]);
}

// Every byte of the file read with read() into a block that stays in the cache, the vertex
// records decoded from it into a vertex list sized once.
void readFloor(const Files& f, Object& mesh) {
    const int fd = open((f.folder.path + "/" + f.level).c_str(), O_RDONLY);
    if (fd < 0) std::abort();
    mesh.reserveVertices(static_cast<int>(f.vertexCount));
    const size_t recordsPerBlock = 512;
    std::vector<unsigned char> block(recordsPerBlock * vertexRecordBytes);
    // The bytes before the vertex records.
    for (uint64_t left = f.verticesAt; left > 0;) {
        const ssize_t n = read(fd, block.data(), left < block.size() ? left : block.size());
        if (n <= 0) std::abort();
        left -= static_cast<uint64_t>(n);
    }
    for (uint32_t done = 0; done < f.vertexCount;) {
        const size_t records = f.vertexCount - done < recordsPerBlock ? f.vertexCount - done : recordsPerBlock;
        size_t got = 0;
        while (got < records * vertexRecordBytes) {
            const ssize_t n = read(fd, block.data() + got, records * vertexRecordBytes - got);
            if (n <= 0) std::abort();
            got += static_cast<size_t>(n);
        }
        for (size_t i = 0; i < records; ++i) {
            const unsigned char* b = block.data() + i * vertexRecordBytes;
            Vertex v;
            v.pos = vector3(b);
            v.normal = vector3(b + 12);
            v.binormal = vector3(b + 24);
            v.tangent = vector3(b + 36);
            std::memcpy(&v.uv, b + 48, 8);
            for (FloatVector2d& layer : v.layerUv) layer = v.uv;
            std::memcpy(&v.marker, b + 56, 4);
            std::memcpy(&v.vertexKey, b + 60, 4);
            mesh.addVertex(v);
        }
        done += static_cast<uint32_t>(records);
    }
    // The rest of the file.
    while (read(fd, block.data(), block.size()) > 0) {}
    close(fd);
    mesh.setVertexCount(static_cast<int>(f.vertexCount));
}

void BM_LevelFile_Floor(benchmark::State& state) {
    const Files& f = files();
    usePagePolicy(pagePolicy(state));
    for (auto _ : state) {
        Object mesh;
        readFloor(f, mesh);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.SetLabel(pagePolicyName(pagePolicy(state)));
}

void BM_Obj_TinyobjloaderToVertices(benchmark::State& state) {
    readWithTinyobjloader(state, files().obj, grid.triangles(), true);
}

// The resident memory of the process in MB: its VmRSS line now, or its VmHWM line (the peak since
// the last reset).
double residentMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::atof(line.c_str() + field.size() + 1) / 1024;
    return -1;
}

// What a level of a million triangles (a short run's, 20,000) takes at the peak of its load, above
// what the process held before, beside the vertex list it keeps (4 KB pages, so that the figures
// are whole pages used).
void printLoadPeak() {
    files();  // the scratch folder, where the file goes
    const GridMesh million = shortRun ? GridMesh{100, 100} : GridMesh{1000, 500};
    const Path file("million.kxl");
    usePagePolicy(PagePolicy::small);
    {
        Level scene;
        ::level = &scene;
        scene.add("grid", "mesh");
        million.fill(*scene.objectMap["grid"]);
        const bool saved = scene.save(file, true);
        ::level = nullptr;
        if (!saved) return;
    }
    // Writing 5 to clear_refs starts the peak again from what is resident now.
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = residentMegabytes("VmRSS");
    double peak = -1;
    {
        Level scene;
        ::level = &scene;
        if (scene.load(file) && !scene.objects.empty() && scene.objects[0]->getVertexCount() == million.triangles() * 3)
            peak = residentMegabytes("VmHWM");
        ::level = nullptr;
    }
    std::remove(file.getAbsolute().c_str());
    if (peak < 0 || before < 0) return;
    const double vertices = million.triangles() * 3.0 * sizeof(Vertex) / (1024 * 1024);
    std::printf(
        "%d triangles, 4 KB pages only: Level::load's peak memory above its start %.0f MB, its "
        "vertex list %.0f MB: %.2fx the vertex list\n",
        million.triangles(), peak - before, vertices, (peak - before) / vertices);
}

BENCHMARK(BM_LevelFile_Orrery)->ArgName("hugepages")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelFile_Floor)->ArgName("hugepages")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Obj_TinyobjloaderToVertices)->ArgName("hugepages")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    if (shortRun) grid = GridMesh{50, 40};
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    printRatios(reporter, "BM_LevelFile_Orrery", "BM_LevelFile_Floor",
                "100,000 triangles: Level::load's time over the floor's (reading the file, writing its vertices once)");
    printRatios(reporter, "BM_Obj_TinyobjloaderToVertices", "BM_LevelFile_Orrery",
                "100,000 triangles: tinyobjloader's OBJ parse and expansion to vertices over Level::load (how many "
                "times as fast the level file loads)");
    printLoadPeak();
    return 0;
}
