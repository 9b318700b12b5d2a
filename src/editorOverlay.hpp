#pragma once

// What the editor's 3D overlay decides before it draws: the colour of a
// selected mesh's wireframe edge, the stipple of selected triangles and where
// the moving arrows of a mesh go.

#include <array>

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "Types.hpp"

class Object;

// 32 rows of 4 bytes, row 0 first: row r holds r set bits from the left byte
// on (row 9 is FF 01 00 00, row 31 FF FF FF 7F).
std::array<unsigned char, 128> selectionStippleMask();

// Which kinds of sub-object a selected mesh holds.
struct SubObjectKinds {
    bool polygons = false, edges = false, vertices = false;
};

// The colour of one wireframe edge of a selected mesh under the main view's
// active tool ("" while a side window has the input): red when selected;
// otherwise amber with the select-edges tool, sky blue with the
// select-polygons tool, green with the select-vertices tool; with any other
// tool amber, sky blue or green for the kind the mesh holds (edges first),
// else white.
FloatVector4d wireEdgeColour(const String& tool, bool selected, SubObjectKinds held);

// Where the moving arrows of a selected mesh go: its pos when it holds no
// sub-object, else the mean of the local positions of every selected
// triangle's corners, edge's two ends and vertex (all kinds together, with
// repetition) taken to the world by the mesh's placement. Indices outside
// the mesh's vertices count for nothing.
FloatVector3d manipulatorCentre(const Object& mesh, const Array<int>& polygons, const Array<int>& edges,
                                const Array<int>& vertices);
