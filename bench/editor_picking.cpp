// A click of the editor's select-objects tool on one mesh of 100,000
// triangles (a sheet of 250 x 200 quads facing the camera, filling the view)
// beside a bare loop of the same ray-triangle tests on the same line. Needs a
// display (run under tools/with-xvfb); without one it says so and measures
// nothing.
#include <cstdio>

#include "HelperLibMath.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "editorPicking.hpp"
#include "gl.hpp"
#include "gl_window.hpp"
#include "level.hpp"
#include "mouseMac.hpp"
#include "objects.hpp"
#include "ratio.hpp"

namespace {

const int width = 1024, height = 768;
const int columns = 250, rows = 200;
Conf settings;
Object* sheet = nullptr;

Object* makeSheet() {
    Object* mesh = new Object;
    const float step = 0.1f;
    auto corner = [&](int i, int j) {
        Vertex v;
        v.pos = FloatVector3d((i - columns / 2) * step, (j - rows / 2) * step, 0);
        v.normal = FloatVector3d(0, 0, 1);
        return v;
    };
    mesh->reserveVertices(columns * rows * 6);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
            for (const Vertex& v : {corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j),
                                    corner(i + 1, j + 1), corner(i, j + 1)})
                mesh->addVertex(v);
    mesh->setVertexCount(static_cast<int>(mesh->vertices.size()));
    mesh->update();
    return mesh;
}

PickedThing picked;
int hits = 0;

void BM_EditorClick(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(picked = pickObjectOrLight());
}

// The same tests on the same local line, nothing else.
void BM_BareTriangleTests(benchmark::State& state) {
    const CameraView seen = cameraView(*level->camera);
    const PickLine line = editorMeshLine(seen, *sheet);
    FloatVector3d origin = line.near, direction = line.unitDirection();
    const int count = sheet->verticesInUse();
    for (auto _ : state) {
        hits = 0;
        for (int k = 0; k + 2 < count; k += 3) {
            Vertex* c = &sheet->vertices[k];
            float t, u, v;
            if (math.intersectRayTriangle(&t, &u, &v, &origin, &direction, &c[0].pos, &c[1].pos, &c[2].pos)) ++hits;
        }
        benchmark::DoNotOptimize(hits);
    }
}

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    if (!openPickingWindow(settings, width, height)) return 0;
    Level scene;
    level = &scene;
    scene.camera->pos = DoubleVector3d(0, 0, 20);
    sheet = makeSheet();
    scene.objects.push_back(sheet);
    mouse.pos = FloatVector2d(width / 2.0f + 3, -height / 2.0f - 5);
    if (pickObjectOrLight().mesh != sheet) {
        std::printf("the click hits no mesh\n");
        return 1;
    }

    BENCHMARK(BM_EditorClick)->Unit(benchmark::kMicrosecond);
    BENCHMARK(BM_BareTriangleTests)->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    double ours = 0, bare = 0;
    if (reporter.times("BM_EditorClick", "BM_BareTriangleTests", ours, bare))
        std::printf("An editor click on a mesh of 100,000 triangles takes %.3fx a bare loop of its triangle tests\n",
                    ours / bare);
    scene.objects.clear();
    delete sheet;
    level = nullptr;
    return 0;
}
