// A click of the editor's select-objects tool on one mesh of 100,000
// triangles (a sheet of 250 x 200 quads facing the camera, filling the view)
// beside a bare loop of the same ray-triangle tests on the same line. Needs a
// display (run under tools/with-xvfb); without one it says so and measures
// nothing.
#include <cstdio>

#include "HelperLibMath.hpp"
#include "camera.hpp"
#include "editorPicking.hpp"
#include "gl.hpp"
#include "level.hpp"
#include "mouseMac.hpp"
#include "objects.hpp"
#include "picking_scene.hpp"
#include "ratio.hpp"

namespace {

const int width = 1024, height = 768;
const int columns = 250, rows = 200;
Object* sheet = nullptr;

// Quads of side 0.1 about the origin.
Object* makeSheet() {
    Object* mesh = new Object;
    FlatSheet{columns, rows, 0.1f, 0.1f, -columns / 2, -rows / 2}.fill(*mesh);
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
    PickingScene picking;
    if (!picking.open(width, height, DoubleVector3d(0, 0, 20))) return 0;
    sheet = makeSheet();
    picking.scene.objects.push_back(sheet);
    mouse.pos = FloatVector2d(width / 2.0f + 3, -height / 2.0f - 5);
    if (pickObjectOrLight().mesh != sheet) {
        std::printf("the click hits no mesh\n");
        return 1;
    }

    BENCHMARK(BM_EditorClick)->Unit(benchmark::kMicrosecond);
    BENCHMARK(BM_BareTriangleTests)->Unit(benchmark::kMicrosecond);
    const int status =
        runComparison(argc, argv, "BM_EditorClick", "BM_BareTriangleTests", [](double ours, double bare) {
            std::printf(
                "An editor click on a mesh of 100,000 triangles takes %.3fx a bare loop of its triangle tests\n",
                ours / bare);
        });
    picking.scene.objects.clear();
    delete sheet;
    return status;
}
