// Bridging the selected triangles of each selected object: one undo step, no
// message, the selection as it was.

#include "editorBridge.hpp"

#include <algorithm>

#include "editor.hpp"
#include "editorMeshCommands.hpp"

namespace {

// Half the length of the cross product of two sides, so a degenerate triangle counts as 0 and the
// winding does not matter.
float triangleArea(const FloatVector3d& a, const FloatVector3d& b, const FloatVector3d& c) {
    return 0.5f * ((b - a) % (c - a)).magnitude();
}

}  // namespace

// The edges (0,1), (1,2), (2,0) grow {0,1}, then {0,1,2}, then {2,0,1,2}: the closing edge is
// added like the others, so a closed loop holds one vertex at both ends.
Array<Array<int>> chainLoops(const Array<std::pair<int, int>>& edges) {
    Array<Array<int>> loops;
    for (const std::pair<int, int>& edge : edges) {
        const int e0 = edge.first, e1 = edge.second;
        bool taken = false;
        for (Array<int>& loop : loops) {
            if (loop.front() == e0)
                loop.insert(loop.begin(), e1);
            else if (loop.front() == e1)
                loop.insert(loop.begin(), e0);
            else if (loop.back() == e0)
                loop.push_back(e1);
            else if (loop.back() == e1)
                loop.push_back(e0);
            else
                continue;
            taken = true;
            break;
        }
        if (!taken) loops.push_back(Array<int>{e0, e1});
    }
    return loops;
}

float calculateBestBridge(const Object& mesh, const Array<Array<int>>& loops, Array<int>* bridge, int a, int b) {
    // The signs are tested first, because a negative number cast to size_t would become a huge
    // one.
    if (a < 0 || b < 0 || static_cast<size_t>(a) >= loops.size() || static_cast<size_t>(b) >= loops.size()) return 0;
    const Array<int>& A = loops[a];
    const Array<int>& B = loops[b];
    const size_t nA = A.size(), nB = B.size();
    if (nB < nA) return 0;
    // Both loops are checked in full before the first index is appended, so a refused pair leaves
    // bridge as it was.
    const int n = mesh.verticesInUse();
    for (int index : A)
        if (index < 0 || index >= n) return 0;
    for (int index : B)
        if (index < 0 || index >= n) return 0;
    float area = 0;
    for (size_t i = 0; i < nA; ++i) {
        // Each loop wraps at its own length. With four entries in both, i = 3 goes on to 0 in
        // both; a longer B goes on to B[4] instead.
        const size_t iNext = i + 1 == nA ? 0 : i + 1;
        const size_t jNext = i + 1 == nB ? 0 : i + 1;
        // The two triangles split the quad between the loops along the edge from A[iNext] to
        // B[jNext], so those two corners are written twice.
        for (int index : {A[iNext], B[i], B[jNext], B[jNext], A[i], A[iNext]}) bridge->push_back(index);
        const FloatVector3d &a0 = mesh.vertices[A[i]].pos, &a1 = mesh.vertices[A[iNext]].pos;
        const FloatVector3d &b0 = mesh.vertices[B[i]].pos, &b1 = mesh.vertices[B[jNext]].pos;
        area += triangleArea(a1, b0, b1) + triangleArea(b1, a0, a1);
    }
    return area;
}

bool bridgeSelection(Object& mesh, const Array<int>& polygons) {
    const Array<Array<int>> loops = chainLoops(buildSelectionBoundary(mesh, polygons).edges);
    if (loops.size() < 2) return false;
    // Every pair of distinct loops of equal length, by its area.
    struct Pair {
        float area;
        size_t a, b;
        Array<int> bridge;
    };
    Array<Pair> pairs;
    for (size_t i = 0; i < loops.size(); ++i)
        for (size_t j = i + 1; j < loops.size(); ++j) {
            // Starting j at i + 1 and comparing lengths gives each unordered pair once.
            if (loops[i].size() != loops[j].size()) continue;
            Pair pair{0, i, j, {}};
            pair.area = calculateBestBridge(mesh, loops, &pair.bridge, static_cast<int>(i), static_cast<int>(j));
            if (!pair.bridge.empty()) pairs.push_back(std::move(pair));
        }
    // The sort is stable, so pairs of equal area keep the order in which the loops were found.
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.area < y.area; });
    Array<bool> used(loops.size(), false);
    Array<Vertex> copies;
    size_t chosen = 0;
    for (const Pair& pair : pairs) {
        // Five loops allow two pairs, and the fifth loop stays open.
        if (chosen == loops.size() / 2) break;
        if (used[pair.a] || used[pair.b]) continue;
        used[pair.a] = used[pair.b] = true;
        ++chosen;
        // The corners are gathered in a separate array, so the indices are all read against the
        // mesh as it was before appending.
        for (int index : pair.bridge) copies.push_back(mesh.vertices[index]);
    }
    appendVertices(mesh, copies);
    // Also true when no two loops had equal length; copies is then empty.
    return true;
}

void Editor::bridgePolygons() {
    recordVertexEdit([] {
        for (size_t k = 0; k < selectedObjects.size(); ++k) {
            static const Array<int> none;
            // The triangle selection may have fewer entries than the object selection; an object
            // without one counts as having no triangles selected. Objects bridged before an early
            // return keep their bridges.
            const Array<int>& polygons = k < selectedPolygons.size() ? selectedPolygons[k] : none;
            // Fewer than two loops ends the whole operation here.
            if (!bridgeSelection(*selectedObjects[k], polygons)) return;
        }
    });
}
