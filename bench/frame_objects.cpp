// What a frame costs per object: 10,000 small visible meshes of one triangle each, beside one mesh
// holding the same 10,000 triangles, in a window of their own and with nothing else loaded. Both
// levels run the engine's own frame (update, then the plain path's drawing, without the buffer
// swap), timed from the third frame on: the first, which records what the meshes draw, is timed
// on its own, right after the 10,000 meshes were added, once per fresh level. A second pair runs only what a frame does
// per object outside drawing: the level's update and the scene graph's traversal of the non-static pass, called back
// for every mesh without drawing it. A third pair does the second's work over meshes of 20 triangles each (200,000 in
// all, beside one mesh of them all): their records lie apart in memory, each between vertex lists of its own, as a real
// level's do, and each is a wait on memory. The per-object figures are (many − one) / 10,000. Needs a display (run
// under tools/with-xvfb without one).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include "gl.hpp"

#include <cstdio>
#include <memory>

#include "camera.hpp"
#include "conf.hpp"
#include "editor.hpp"
#include "engine.hpp"
#include "gl_window.hpp"
#include "level.hpp"
#include "objects.hpp"
#include "physics.hpp"
#include "ratio.hpp"

namespace {

int meshCount = 10000;  // a short run's are fewer

bool openWindow() {
    static bool open = [] {
        setenv("ORRERY_ALERTS", "stderr", 0);
        if (!openBenchWindow(640, 480)) return false;
        glutDisplayFunc([] {});
        glutMainLoopEvent();
        conf = new Conf();
        conf->currentWidth = 640;
        conf->currentHeight = 480;
        physics.gravity = FloatVector3d();
        editor.visible = false;
        return true;
    }();
    return open;
}

// Triangle i of a 100 x 100 grid of small triangles in front of the camera (which looks down -z).
void triangle(int i, Vertex (&corners)[3]) {
    const float x = static_cast<float>(i % 100) * 0.2f - 10, y = static_cast<float>(i / 100) * 0.2f - 10, z = -20;
    const float at[3][2] = {{0, 0}, {0.15f, 0}, {0, 0.15f}};
    for (int k = 0; k < 3; ++k) {
        corners[k] = Vertex();
        corners[k].pos = FloatVector3d(x + at[k][0], y + at[k][1], z);
        corners[k].normal = FloatVector3d(0, 0, 1);
        corners[k].marker = k == 0 ? 3 : k == 2 ? 1 : 0;
    }
}

void addTriangle(Object& mesh, int i) {
    Vertex corners[3];
    triangle(i, corners);
    for (const Vertex& v : corners) mesh.addVertex(v);
    mesh.setVertexCount(static_cast<int>(mesh.vertices.size()));
}

// A level of meshes meshes that share the triangles between them, the current level while it lives.
struct Scene {
    std::unique_ptr<Level> made{new Level()};
    // settled: the level's first update has run.
    explicit Scene(int meshes, int triangles = meshCount, bool settled = true) {
        ::level = made.get();
        loadedLevels.clear();
        loadedLevels.pushBack(made.get());
        for (int m = 0; m < meshes; ++m) {
            Object* mesh = static_cast<Object*>(made->add("mesh" + String(m), "polymesh").pointer);
            for (int i = m; i < triangles; i += meshes) addTriangle(*mesh, i);
        }
        if (settled) made->update();  // what the first update does once (material users, boxes)
    }
    ~Scene() {
        loadedLevels.clear();
        ::level = nullptr;
    }
};

void callBackOnly(ObjectAddress) { benchmark::ClobberMemory(); }

// The engine's frame without the swap; glFinish waits for what was drawn.
void frame() {
    update();
    Draw();
    glFinish();
}

// The frame's per-object work outside drawing: the level's update, then the non-static pass's
// scene-graph traversal with its draw list set as the pass sets it.
void objectsOnly() {
    level->update();
    glMatrixMode(GL_MODELVIEW);
    level->camera->transform();
    SceneGraph& graph = level->sceneGraph;
    graph.clearDrawList(nullptr);
    for (Object* mesh : level->nonstaticObjects)
        if (mesh->node) mesh->node->drawList = true;
    graph.draw(callBackOnly, false);
}

template <void (*Work)()>
void run(benchmark::State& state, int triangles) {
    if (!openWindow()) {
        state.SkipWithError("no display");
        return;
    }
    Scene scene(static_cast<int>(state.range(0)), triangles);
    // Untimed: the first frame records what the meshes draw, the second compiles the list of the
    // mesh too large to play its recording each frame.
    Work();
    Work();
    for (auto _ : state) Work();
}

// The first frame of a level into which the meshes have just been added.
void BM_FirstFrame(benchmark::State& state) {
    if (!openWindow()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(static_cast<int>(state.range(0)), meshCount, false);
        state.ResumeTiming();
        frame();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}

void registerCases() {
    const auto ms = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("BM_Frame", run<frame>, meshCount)->Arg(meshCount)->Arg(1)->Unit(ms);
    benchmark::RegisterBenchmark("BM_FirstFrame", BM_FirstFrame)
        ->Arg(meshCount)
        ->Arg(1)
        ->Iterations(shortRun ? 1 : 8)
        ->Unit(ms);
    benchmark::RegisterBenchmark("BM_ObjectsOutsideDrawing", run<objectsOnly>, meshCount)
        ->Arg(meshCount)
        ->Arg(1)
        ->Unit(ms);
    benchmark::RegisterBenchmark("BM_ObjectsOutsideDrawingSpread", run<objectsOnly>, 20 * meshCount)
        ->Arg(meshCount)
        ->Arg(1)
        ->Unit(ms);
}

void perObject(const RatioReporter& reporter, const char* name, const char* what) {
    double many = 0, one = 0;
    const std::string base = name;
    if (!reporter.times(base + "/" + std::to_string(meshCount), base + "/1", many, one)) return;
    std::printf("%s: %d meshes %.2f ms, one mesh of the same triangles %.2f ms: %.2f us per object, %.2fx the time\n",
                what, meshCount, many * 1e3, one * 1e3, (many - one) / meshCount * 1e6, many / one);
}

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    if (shortRun) meshCount = 500;
    registerCases();
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    perObject(reporter, "BM_Frame", "Frame (update and drawing)");
    double first = 0, firstOfOne = 0;
    if (reporter.times("BM_FirstFrame/" + std::to_string(meshCount), "BM_FirstFrame/1", first, firstOfOne))
        std::printf("First frame after %d meshes were added: %.2f ms (after one mesh of their triangles: %.2f ms)\n",
                    meshCount, first * 1e3, firstOfOne * 1e3);
    perObject(reporter, "BM_ObjectsOutsideDrawing", "Per-object work outside drawing (update, scene-graph pass)");
    perObject(reporter, "BM_ObjectsOutsideDrawingSpread",
              "The same over meshes of 20 triangles each, lying apart in memory as a level's do");
    return 0;
}
