// A click over 1,000 nonstatic meshes of 100 triangles each (flat sheets
// facing the camera, 40 x 25 of them filling the view): the picking test with
// its world-box pretest beside the same test run over every triangle of every
// mesh. Needs a display (run under tools/with-xvfb); without one it says so
// and measures nothing.
#include <cstdio>

#include "camera.hpp"
#include "gl.hpp"
#include "level.hpp"
#include "mousePicking.hpp"
#include "objects.hpp"
#include "picking_scene.hpp"
#include "ratio.hpp"

namespace {

const int width = 1024, height = 768;
const int columns = 40, rows = 25;

// A sheet of 5 x 10 quads, two triangles each, of side 1 in the plane z = 0
// at pos, facing +z, with its world box.
Object* sheet(FloatVector3d pos) {
    Object* mesh = new Object;
    FlatSheet{5, 10, 0.2f, 0.1f}.fill(*mesh);
    mesh->pos = pos;
    mesh->buildBox();
    mesh->worldBox.minX += pos.x;
    mesh->worldBox.maxX += pos.x;
    mesh->worldBox.minY += pos.y;
    mesh->worldBox.maxY += pos.y;
    mesh->worldBox.minZ += pos.z;
    mesh->worldBox.maxZ += pos.z;
    return mesh;
}

PickedMesh picked;

// The window's centre, where one sheet lies.
void BM_PickWithBoxes(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(picked = pickMesh(width / 2.0f, height / 2.0f));
}

void BM_PickEveryTriangle(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(picked = pickMesh(width / 2.0f, height / 2.0f, false));
}

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    PickingScene picking;
    if (!picking.open(width, height, DoubleVector3d(0, 0, 24))) return 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            Object* mesh = sheet(FloatVector3d(1.2f * (c - columns / 2) - 0.5f, 1.2f * (r - rows / 2) - 0.5f, 0));
            picking.scene.objects.push_back(mesh);
            picking.scene.nonstaticObjects.push_back(mesh);
        }
    if (!pickMesh(width / 2.0f, height / 2.0f).mesh) {
        std::printf("the click hits no mesh\n");
        return 1;
    }

    BENCHMARK(BM_PickWithBoxes)->Unit(benchmark::kMicrosecond);
    BENCHMARK(BM_PickEveryTriangle)->Unit(benchmark::kMicrosecond);
    return runComparison(argc, argv, "BM_PickWithBoxes", "BM_PickEveryTriangle", [](double ours, double every) {
        std::printf("A click over 1,000 meshes of 100 triangles takes %.3fx the test of every triangle\n",
                    ours / every);
    });
}
