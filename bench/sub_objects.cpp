// The sub-object tools on a grid of 60,000 vertices (100 x 100 quads): one
// frame of edge picking (the left button held over the grid's middle, seen
// from a little above) beside a bare loop that reads both ends of every edge, and one
// move of 1,000 selected vertices beside a bare loop that adds to the same
// positions (the pick is checked to find an edge, and both moves to leave the
// same positions, first). And a frame of dragging 10,000 selected triangles of the grid
// with the translate tool (the move, the level's update, the scene pass and
// the selection's overlay), beside the same frame with nothing selected.
// Needs a display (run under tools/with-xvfb); without one it says so and
// measures nothing.
#include <array>
#include <cstdio>
#include <vector>

#include "camera.hpp"
#include "draw.hpp"
#include "editor.hpp"
#include "editorMeshEdit.hpp"
#include "gl.hpp"
#include "grid_mesh.hpp"
#include "level.hpp"
#include "mouseMac.hpp"
#include "objects.hpp"
#include "picking_scene.hpp"
#include "ratio.hpp"

namespace {

const int width = 800, height = 600;
Object* grid = nullptr;
Array<int> moved;  // every 60th vertex

void BM_PickEdgesFrame(benchmark::State& state) {
    for (auto _ : state) {
        editor.doEditorPickingEdges();
        benchmark::DoNotOptimize(selectedEdges[0].data());
    }
}

// What any edge test must do at least: both ends of every edge read.
void BM_BareEdgeLoop(benchmark::State& state) {
    for (auto _ : state) {
        float sum = 0;
        const int edges = grid->verticesInUse() / 3 * 3;
        for (int e = 0; e < edges; ++e) {
            const FloatVector3d& s = grid->vertices[e].pos;
            const FloatVector3d& t = grid->vertices[edgeEnd(e)].pos;
            sum += (t.x - s.x) + (t.y - s.y) + (t.z - s.z);
        }
        benchmark::DoNotOptimize(sum);
    }
}

void engineMove() { editor.moveVertices(0, 0, 1e-6f, 0); }

void bareMove() {
    for (int v : moved) grid->vertices[v].pos.y += 1e-6f;
}

void BM_MoveVertices(benchmark::State& state) {
    for (auto _ : state) {
        engineMove();
        benchmark::DoNotOptimize(grid->vertices.data());
    }
}

void BM_BareVertexLoop(benchmark::State& state) {
    for (auto _ : state) {
        bareMove();
        benchmark::DoNotOptimize(grid->vertices.data());
    }
}

// The grid's vertex positions after a move, from the grid as it is, which the move leaves as it was.
std::vector<std::array<float, 3>> positionsAfter(void (*move)()) {
    const Array<Vertex> before = grid->vertices;
    move();
    std::vector<std::array<float, 3>> positions;
    for (const Vertex& v : grid->vertices) positions.push_back({v.pos.x, v.pos.y, v.pos.z});
    grid->vertices = before;
    return positions;
}

// One frame of the editor's view while the left button drags along y (or while nothing is selected).
void editorFrame(bool dragging) {
    if (dragging) editor.movePolygons(0, 0, 1e-4f, 0);
    level->update();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    level->camera->adjust();
    drawLevel();
    editor.drawSelection();
    editor.drawSelectedPolygons();
    glFinish();
}

void BM_DragTrianglesFrame(benchmark::State& state) {
    Array<int> everyOther;
    for (int t = 0; t < grid->verticesInUse() / 3; t += 2) everyOther.push_back(t);
    selectedObjects = {grid};
    selectedPolygons = {everyOther};
    selectedEdges = {{}};
    selectedVertices = {{}};
    editorFrame(true);  // the first frame gathers the selection's vertices
    for (auto _ : state) editorFrame(true);
    state.counters["triangles"] = static_cast<double>(everyOther.size());
}

void BM_FrameNothingSelected(benchmark::State& state) {
    selectedObjects = {};
    selectedPolygons = {};
    selectedEdges = {};
    selectedVertices = {};
    editorFrame(false);
    for (auto _ : state) editorFrame(false);
}

void printRatio(const RatioReporter& reporter, const char* a, const char* b, const char* what) {
    double aSeconds = 0, bSeconds = 0;
    if (reporter.times(a, b, aSeconds, bSeconds))
        std::printf("%s: %.3f ms / %.3f ms = %.2f\n", what, aSeconds * 1e3, bSeconds * 1e3, aSeconds / bSeconds);
}

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    // Five above the grid, looking along it (the view takes only the camera's yaw; the pitch is the
    // headset's): the pointer 150 pixels below the window's centre lies on the grid's middle.
    PickingScene picking;
    if (!picking.open(width, height, DoubleVector3d(50.3, 5, 60))) return 0;
    grid = static_cast<Object*>(picking.scene.add("grid", "mesh").pointer);
    GridMesh{100, 100}.fill(*grid);
    mouse.pos = FloatVector2d(width / 2.0f + 0.5f, -height / 2.0f - 150.5f);
    // The translate tool of the main view, as while it drags.
    editor.activeGui = "main";
    editor.activeTools["main"] = "translate";
    if (!editor.quadric) editor.quadric = gluNewQuadric();
    mouse.l = true;
    selectedObjects = {grid};
    selectedEdges = {{}};
    selectedPolygons = {{}};
    for (int v = 0; v < grid->verticesInUse(); v += 60) moved.push_back(v);
    selectedVertices = {moved};
    editor.doEditorPickingEdges();
    if (selectedEdges[0].empty()) {
        std::printf("the pick finds no edge under the pointer\n");
        return 1;
    }
    if (!sameResult("a move of 1,000 vertices", positionsAfter(engineMove), positionsAfter(bareMove))) return 1;

    BENCHMARK(BM_PickEdgesFrame)->Unit(benchmark::kMicrosecond);
    BENCHMARK(BM_BareEdgeLoop)->Unit(benchmark::kMicrosecond);
    BENCHMARK(BM_MoveVertices)->Unit(benchmark::kMicrosecond);
    BENCHMARK(BM_BareVertexLoop)->Unit(benchmark::kMicrosecond);
    BENCHMARK(BM_DragTrianglesFrame)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_FrameNothingSelected)->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    printRatio(reporter, "BM_PickEdgesFrame", "BM_BareEdgeLoop",
               "One frame of edge picking on 60,000 vertices beside a bare loop over their edges");
    printRatio(reporter, "BM_MoveVertices", "BM_BareVertexLoop",
               "Moving 1,000 selected vertices of 60,000 beside a bare loop over the same vertices");
    double drag = 0, plain = 0;
    if (reporter.times("BM_DragTrianglesFrame", "BM_FrameNothingSelected", drag, plain))
        std::printf("Dragging 10,000 selected triangles: %.2f ms a frame (%.1f fps), with nothing selected %.2f ms\n",
                    drag * 1e3, 1 / drag, plain * 1e3);
    editor.clearSelection();
    return 0;
}
