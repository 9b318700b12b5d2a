// The editor's undo history of vertex edits on a mesh of 300,000 vertices (a
// 250 x 200 grid): 1,000 moves of 10 vertices each, every one recorded as the
// translate tool's drag records it (the vertices kept when it begins, the
// step made when it ends), beside the same moves unrecorded. After the moves
// the memory the history holds (its texts and the kept states) must stay under
// twice the mesh's own vertices, and undoing every move must give the mesh
// back exactly; either failing stops the case with an error. The short mode
// makes 20 moves.
#include <cstdio>
#include <cstdlib>

#include "EditorUndo.hpp"
#include "editor.hpp"
#include "editorKept.hpp"
#include "grid_mesh.hpp"
#include "level.hpp"
#include "objects.hpp"
#include "ratio.hpp"
#include "script.hpp"

namespace {

Object* grid = nullptr;
int moves = 1000;
const int movedPerMove = 10;
double heldPerMeshBytes = 0;

// The ten vertices move i moves, spread over the mesh.
Array<int> movedBy(int i) {
    Array<int> vertices;
    const int n = grid->verticesInUse();
    for (int k = 0; k < movedPerMove; ++k) vertices.push_back((k * (n / movedPerMove) + i * 7) % n);
    return vertices;
}

bool sameRecord(const Vertex& a, const Vertex& b) {
    for (int j = 0; j < 7; ++j)
        if (!(a.layerUv[j] == b.layerUv[j])) return false;
    return a.pos == b.pos && a.normal == b.normal && a.tangent == b.tangent && a.binormal == b.binormal &&
           a.uv == b.uv && a.marker == b.marker && a.vertexKey == b.vertexKey && a.weights == b.weights;
}

bool sameMesh(const Array<Vertex>& original) {
    if (grid->vertices.size() != original.size() || grid->getVertexCount() != static_cast<int>(original.size()))
        return false;
    for (size_t i = 0; i < original.size(); ++i)
        if (!sameRecord(grid->vertices[i], original[i])) return false;
    return true;
}

size_t historyBytes() {
    size_t bytes = keptBytes();
    for (const String& text : editor.undoHistory.undoScripts) bytes += text.length();
    for (const String& text : editor.undoHistory.redoScripts) bytes += text.length();
    return bytes;
}

void BM_RecordedMoves(benchmark::State& state) {
    const Array<Vertex> original = grid->vertices;
    const size_t meshBytes = original.size() * sizeof(Vertex);
    for (auto _ : state) {
        for (int i = 0; i < moves; ++i) {
            selectedVertices = {movedBy(i)};
            // The drag: its start kept, the move, its step recorded at the release.
            const int start = keepVertices(*grid);
            editor.moveVertices(0, 0.001f, 0.002f, 0);
            editor.undoHistory.add(verticesEdit(start, *grid));
        }
        state.PauseTiming();
        const size_t held = historyBytes();
        heldPerMeshBytes = static_cast<double>(held) / static_cast<double>(meshBytes);
        if (held >= 2 * meshBytes) {
            state.SkipWithError("the history holds twice the mesh's memory or more");
            break;
        }
        // Every move undone gives the mesh back; the next iteration's first step frees them.
        while (editor.undoHistory.index >= 0) editor.undoHistory.undo();
        if (!sameMesh(original)) {
            state.SkipWithError("undoing every move does not give the mesh back exactly");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["moves"] = moves;
    state.counters["held/mesh"] = heldPerMeshBytes;
}

void BM_UnrecordedMoves(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < moves; ++i) {
            selectedVertices = {movedBy(i)};
            editor.moveVertices(0, 0.001f, 0.002f, 0);
        }
        state.PauseTiming();
        for (int i = 0; i < moves; ++i) {
            selectedVertices = {movedBy(i)};
            editor.moveVertices(0, -0.001f, -0.002f, 0);
        }
        state.ResumeTiming();
    }
    state.counters["moves"] = moves;
}

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    if (shortRun) moves = 20;
    setenv("ORRERY_ALERTS", "stderr", 0);
    script();
    // The level with its Lua tables and the editor's, which the undo texts call.
    Level scene;
    level = &scene;
    scene.scriptInit(false);
    editor.scriptInit();
    grid = static_cast<Object*>(scene.add("grid", "mesh").pointer);
    GridMesh{250, 200}.fill(*grid);
    selectedObjects = {grid};
    selectedPolygons = {{}};
    selectedEdges = {{}};

    BENCHMARK(BM_RecordedMoves)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_UnrecordedMoves)->Unit(benchmark::kMillisecond);
    const int status =
        runComparison(argc, argv, "BM_RecordedMoves", "BM_UnrecordedMoves", [](double recorded, double unrecorded) {
            std::printf(
                "%d moves of %d vertices of %d recorded in the undo history: %.1f ms, unrecorded %.3f ms; the "
                "history then holds %.3f times the mesh's memory\n",
                moves, movedPerMove, grid->verticesInUse(), recorded * 1e3, unrecorded * 1e3, heldPerMeshBytes);
        });
    editor.clearSelection();
    level = nullptr;
    return status;
}
