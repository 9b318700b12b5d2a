#pragma once

// The mesh edits of editorMeshEdit run on the editor's selection (the Editor
// members deleteSelection, duplicatePolygon, duplicateEdges, invertNormals and
// rebuildSelection are defined beside these).

#include <functional>

// The vertex of entry objectIndex of selectedObjects whose position is the
// given vertex's with x + (-0.0001) (findAVertexEpsilon of the mesh); -1 for
// an index outside the selection or the mesh.
int findAVertexEpsilon(int objectIndex, int vertex);

// Runs an edit of the selected meshes' vertices and records it as one undo
// step that puts back the vertices it changed of every mesh (and makes them
// again); an edit that changed nothing records nothing.
void recordVertexEdit(const std::function<void()>& edit);
