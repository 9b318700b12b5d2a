#pragma once

// The editor's geometry edits of a mesh's flat triangle list, as functions
// of one mesh and its selected indices (the Editor members that run them on
// the selection are in editorMeshCommands.cpp and editorBridge.cpp). Triangle p
// is vertices 3p, 3p + 1 and 3p + 2; an edge is the index of its first vertex
// and runs to the next corner of its triangle. Neighbouring triangles share
// positions, never records, and are found by exact equality of positions.
//
// Every index read from a selection is checked against the vertices in use:
// one that names no whole triangle, or no vertex, is passed over. After an
// edit the first vertex begins the mesh's run (marker 3) and the last ends it
// (marker 1); copies carry no run marker of their own into the middle.

#include <utility>

#include "Containers.hpp"
#include "Types.hpp"
#include "objects.hpp"

// Whether triangle p lies wholly inside the vertices in use.
bool triangleInMesh(const Object& mesh, int p);
// The second end of edge e: e + 1, or e - 2 for a triangle's closing edge.
int edgeEnd(int e);
// Whether edge e and its second end lie inside the vertices in use.
bool edgeInMesh(const Object& mesh, int e);

// Sets the dirty flag and clears the built flag of every display list of the
// mesh, so that each is compiled again before it is next used.
void markForRebuild(Object& mesh);
// The box and the world-space copy follow the vertices again; the world copy
// must also grow with the list before anything reads a new vertex from it.
void verticesChanged(Object& mesh);
// Gives the first vertex in use the begin marker and the last the end marker
// where they carry none (a strip's begin or a run's other end stays).
void keepRunEnds(Object& mesh);
// Appends copies of the records, their run markers cleared, after the
// vertices in use (a longer list is cut to them first); the old last vertex
// loses its end marker and the new last gets it.
void appendVertices(Object& mesh, const Array<Vertex>& records);

// The vertex other than v whose position is v's with x + (-0.0001) in single
// precision, exactly; the first such in index order, or -1.
int findAVertexEpsilon(const Object& mesh, int vertex);

// The boundary of a triangle selection: per distinct corner position the
// selected triangles that have a corner there, and the edges of selected
// triangles whose two ends fewer than two selected triangles share.
struct SelectionBoundary {
    Array<FloatVector3d> positions;
    Array<Array<int>> users;  // parallel to positions
    Array<int> cornerVertices;
    Array<int> cornerPositions;  // parallel to cornerVertices
    Array<std::pair<int, int>> edges;
};
SelectionBoundary buildSelectionBoundary(const Object& mesh, const Array<int>& polygons);

// Extrudes the selected triangles: nudges their corners by 0.0001 along x and
// appends, per boundary edge (a, b) whose old ends (oa, ob) are found, the
// thin wall (b, a, ob), (a, oa, ob) of whole copies. Returns the number of
// vertices appended.
int extrudePolygons(Object& mesh, const Array<int>& polygons);
// Extrudes each edge (P, Q) into the triangles (P, P', Q), (Q, P', Q') of new
// plain vertices, P' and Q' moved by 0.0001 on every axis; edges becomes the
// new edges P'Q', one per extruded edge.
void extrudeEdges(Object& mesh, Array<int>& edges);
// Flips each selected triangle: negates its normals and exchanges its first
// and third corners. Marks the mesh for rebuild whether or not any was.
void flipPolygons(Object& mesh, const Array<int>& polygons);
// Deletes the selected triangles, later triangles moving down; the later
// entries of the list are lowered so that each still names its triangle.
// The list is emptied at the end.
void deletePolygons(Object& mesh, Array<int>& polygons);
