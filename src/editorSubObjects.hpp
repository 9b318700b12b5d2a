#pragma once

// Moving and scaling the selected triangles, edges and vertices of a mesh, as
// functions of one mesh and its selected indices (the Editor members that
// run them on entry i of the selection are in editorSubObjects.cpp). So that
// a closed mesh stays closed, an edge or a triangle takes along every vertex
// of the mesh at exactly the same position as one of its corners. Indices
// that name no vertex, edge or whole triangle of the mesh are passed over.

#include "Containers.hpp"
#include "Types.hpp"
#include "objects.hpp"

// Entry k of a per-object selection list (selectedPolygons, selectedEdges,
// selectedVertices); an empty one when the list is shorter.
const Array<int>& selectionEntry(const Array<Array<int>>& lists, size_t k);

// The vertices a move of the selected edges or triangles changes, each once:
// the corners of every listed item, then every vertex whose position equals
// a corner's, in the order they are first met. Positions are read as they
// are when called.
Array<int> gatherEdgeVertices(const Object& mesh, const Array<int>& edges);
Array<int> gatherPolygonVertices(const Object& mesh, const Array<int>& polygons);

// Adds `by` to, or multiplies component by component with `factors`, the
// local position of each listed vertex, as often as it is listed; then the
// mesh's display lists, boxes and world copy are due again (even when the
// list is empty).
void translateVertices(Object& mesh, const Array<int>& vertices, FloatVector3d by);
void scaleVertices(Object& mesh, const Array<int>& vertices, FloatVector3d factors);
