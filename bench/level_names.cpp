// Loading a level file whose records all bear one name, so that each record
// after the first takes the first free numbered name (m0, m1, ...): materials
// of one name, then meshes of one name, each at two sizes. The time per
// record is printed at the end for both sizes: it stays about the same while
// the naming costs each record a step, and would grow with the size were each
// search to begin at 0 again.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "grid_mesh.hpp"
#include "level.hpp"
#include "levelLoadProgressive.hpp"
#include "material.hpp"
#include "objects.hpp"
#include "ratio.hpp"

namespace {

constexpr int smaller = 2500;
constexpr int larger = 10000;

LevelLoadGraphics noWindow() {
    return {[](Level&) {}, [] { return 1u; }, [](TextureImage&) { return true; }, [] {}, [] {}, [] {}};
}

enum class Kind { materials, meshes };

const char* kindName(Kind kind) { return kind == Kind::materials ? "materials" : "meshes"; }

std::string fileName(Kind kind, int count) { return std::string(kindName(kind)) + std::to_string(count) + ".kxl"; }

// The level files, made once: count materials named "same", or count
// one-triangle meshes named "same" on one material.
struct Files {
    ScratchFolder folder{"level-names"};
    Files() {
        levelLoadGraphics = noWindow();
        for (Kind kind : {Kind::materials, Kind::meshes})
            for (int count : {smaller, larger}) write(kind, count);
    }
    static void write(Kind kind, int count) {
        Level scene;
        ::level = &scene;
        for (int i = 0; i < count; ++i) {
            const String name("n" + std::to_string(i));
            if (kind == Kind::materials) {
                scene.add(name, "material");
                scene.materials.back()->name = "same";
                continue;
            }
            scene.add(name, "mesh");
            Object* mesh = scene.objects.back();
            for (int corner = 0; corner < 3; ++corner) {
                Vertex v;
                v.pos = FloatVector3d(corner == 1, corner == 2, 0);
                mesh->addVertex(v);
            }
            mesh->setVertexCount(3);
            mesh->name = "same";
        }
        const bool saved = scene.save(Path(fileName(kind, count)), true);
        ::level = nullptr;
        if (!saved) std::abort();
    }
};

const Files& files() {
    static Files made;
    return made;
}

void BM_LevelFile_OneName(benchmark::State& state) {
    files();
    const Kind kind = static_cast<Kind>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    const Path file(fileName(kind, count));
    for (auto _ : state) {
        Level scene;
        level = &scene;
        const bool loaded = scene.load(file);
        if (!loaded || (kind == Kind::materials ? scene.materials.size() : scene.objects.size()) != size_t(count))
            state.SkipWithError("not loaded");
        level = nullptr;
    }
    state.SetLabel(kindName(kind));
}

BENCHMARK(BM_LevelFile_OneName)
    ->ArgNames({"kind", "records"})
    ->ArgsProduct({{static_cast<int>(Kind::materials), static_cast<int>(Kind::meshes)}, {smaller, larger}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    for (Kind kind : {Kind::materials, Kind::meshes}) {
        const std::string base = "BM_LevelFile_OneName/kind:" + std::to_string(static_cast<int>(kind)) + "/records:";
        double small = 0, large = 0;
        if (!reporter.times(base + std::to_string(larger), base + std::to_string(smaller), large, small)) continue;
        std::printf(
            "%s of one name: %.2f us a record at %d records, %.2f us a record at %d: %.2fx (1 when each costs the "
            "same)\n",
            kindName(kind), small * 1e6 / smaller, smaller, large * 1e6 / larger, larger,
            (large / larger) / (small / smaller));
    }
    return 0;
}
