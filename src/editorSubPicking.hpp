#pragma once

// Picking of triangles, edges and vertices of the selected meshes by the
// select-polygons, select-edges and select-vertices tools (the Editor members
// are in editorSubPicking.cpp), and the tests they make on one mesh in its
// local space, where the pick line runs from its near point to its far point.

#include "Containers.hpp"
#include "Types.hpp"

class Object;

// Whether the edge from start to end lies under the pick line: the closest
// points of the two lines within 0.1 of each other, strictly between the
// near and the far point and strictly inside the edge (never at an end).
// along is then the closest point's place between near (0) and far (1).
bool edgeUnderLine(const FloatVector3d& near, const FloatVector3d& far, const FloatVector3d& start,
                   const FloatVector3d& end, double* along);
// Whether the point lies within the square root of 0.1 of the infinite line
// through near and far, before or behind either.
bool vertexNearLine(const FloatVector3d& near, const FloatVector3d& far, const FloatVector3d& at);

// Adds to the entry, unless present, every edge of the mesh's whole
// triangles with the same two end positions as the given edge, in either
// direction; or every vertex at the same position as the given vertex. An
// edge or vertex outside the mesh adds nothing.
void addCoincidentEdges(const Object& mesh, Array<int>& entry, int edge);
void addCoincidentVertices(const Object& mesh, Array<int>& entry, int vertex);
