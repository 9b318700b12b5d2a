#pragma once

// Bridging a triangle selection: the boundary edges of the selected triangles
// of a mesh are chained into loops, loops of equal length are paired, and
// each pair is joined by a tube of copied corner records appended to the mesh.

#include "editorMeshEdit.hpp"

// The boundary edges chained by vertex index, in edge order: an edge joins
// the first loop that begins or ends at one of its ends, else begins a loop
// of its own. Loops are never joined to each other.
Array<Array<int>> chainLoops(const Array<std::pair<int, int>>& edges);

// Appends to bridge the two triangles (A[i'], B[i], B[i']) and
// (B[i'], A[i], A[i']) for every position i of loop a (i' the next one,
// round the loop), and returns their summed area. Loop b must be at least
// as long as loop a; nothing is appended (0) otherwise or for an index
// outside the loops.
float calculateBestBridge(const Object& mesh, const Array<Array<int>>& loops, Array<int>* bridge, int a, int b);

// Bridges the selected triangles of the mesh: of the pairs of distinct loops
// of equal length, the one of least bridge area first, each loop in at most
// one pair and at most half as many pairs as loops; the bridges' vertices are
// appended as whole copies. False, with the mesh unchanged, when the
// selection gives fewer than two loops.
bool bridgeSelection(Object& mesh, const Array<int>& polygons);
