// The editor's delete of a selection of whole meshes from a level read from a file (every mesh
// entered in the scene graph under its name, as the loader enters them): 1,000 and 10,000 small
// meshes (a 2 x 2 grid each) selected with select all and deleted. The time per mesh at 10,000
// beside the time per mesh at 1,000 shows whether the delete grows faster than the selection;
// loading the 10,000 meshes is the peer the whole delete is printed beside.
// And the console's ctrl-r (the level's file read again, its meshes deleted
// first) with the 10,000 meshes selected, beside the same with none selected:
// the editor lets go of the selected meshes as they go.
// Needs a display (run under tools/with-xvfb); without one it says so and measures nothing.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "conf.hpp"
#include "editor.hpp"
#include "gl_window.hpp"
#include "grid_mesh.hpp"
#include "level.hpp"
#include "objects.hpp"
#include "ratio.hpp"

namespace {

Conf settings;

// The level files of 1,000 and 10,000 meshes, saved once by the engine.
struct Files {
    ScratchFolder folder{"editor-delete"};
    Files() {
        for (int count : {1000, 10000}) {
            Level scene;
            level = &scene;
            for (int i = 0; i < count; ++i) {
                const std::string name = "mesh" + std::to_string(i);
                Object* mesh = static_cast<Object*>(scene.add(name.c_str(), "mesh").pointer);
                GridMesh{2, 2}.fill(*mesh);
                mesh->pos.x = static_cast<float>(i % 100) * 4;
                mesh->pos.z = static_cast<float>(i / 100) * 4;
            }
            if (!scene.save(Path(name(count)), true)) std::abort();
            level = nullptr;
        }
    }
    static std::string name(int count) { return "meshes" + std::to_string(count) + ".kxl"; }
};

const Files& files() {
    static Files made;
    return made;
}

void loadInto(Level& scene, int count) {
    level = &scene;
    if (!scene.load(Path(Files::name(count))) || static_cast<int>(scene.objects.size()) != count) std::abort();
}

void BM_DeleteSelectedMeshes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    files();
    for (auto _ : state) {
        state.PauseTiming();
        {
            Level scene;
            loadInto(scene, count);
            editor.selectAll();
            state.ResumeTiming();
            editor.deleteSelection();
            state.PauseTiming();
            if (!scene.objects.empty()) std::abort();
            level = nullptr;
        }
        state.ResumeTiming();
    }
    state.counters["meshes"] = count;
}

void BM_ReloadMeshes(benchmark::State& state) {
    const bool selected = state.range(0) != 0;
    files();
    Level scene;
    loadInto(scene, 10000);
    scene.path = Path(Files::name(10000));
    for (auto _ : state) {
        state.PauseTiming();
        if (selected) editor.selectAll();
        state.ResumeTiming();
        if (!reloadLevel() || scene.objects.size() != 10000) std::abort();
    }
    level = nullptr;
    editor.clearSelection();
    state.counters["selected"] = selected ? 10000 : 0;
}

void BM_LoadMeshes(benchmark::State& state) {
    files();
    for (auto _ : state) {
        Level scene;
        loadInto(scene, 10000);
        state.PauseTiming();
        level = nullptr;
        editor.clearSelection();
        state.ResumeTiming();
    }
}

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    if (!openEngineWindow(settings, 800, 600)) return 0;
    // The select-objects tool of the main view, whose select all takes every mesh and light.
    editor.activeTools["main"] = "selectobjects";
    BENCHMARK(BM_DeleteSelectedMeshes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_LoadMeshes)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_ReloadMeshes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    double many = 0, few = 0, load = 0;
    if (reporter.times("BM_DeleteSelectedMeshes/10000", "BM_DeleteSelectedMeshes/1000", many, few))
        std::printf("Deleting 10,000 selected meshes: %.2f us a mesh, beside %.2f us a mesh for 1,000 = %.2f\n",
                    many / 10000 * 1e6, few / 1000 * 1e6, (many / 10000) / (few / 1000));
    if (reporter.times("BM_DeleteSelectedMeshes/10000", "BM_LoadMeshes", many, load))
        std::printf("Deleting 10,000 selected meshes: %.1f ms, beside loading them %.1f ms = %.2f\n", many * 1e3,
                    load * 1e3, many / load);
    if (reporter.times("BM_ReloadMeshes/1", "BM_ReloadMeshes/0", many, few))
        std::printf("Reloading 10,000 meshes: %.1f ms with all selected, beside %.1f ms with none = %.2f\n", many * 1e3,
                    few * 1e3, many / few);
    return 0;
}
