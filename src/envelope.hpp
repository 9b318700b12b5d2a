#pragma once

// Skin pieces: a mesh with more bones than one drawing call can take is cut
// into pieces of at most 16 bones each, as far as its triangles allow.

#include "Containers.hpp"

class Object;
struct Vertex;

// Envelopes a mesh may have before it is drawn piece by piece.
constexpr int maxPieceBones = 16;

// Splits the mesh's triangles into pieces by the bones that weigh on them
// (pieceVertices, pieceBones, pieceCount) and marks each piece's first and
// last corner as the start and end of a triangle list. Nothing is built
// while a triangle's corner has no weights yet.
void buildSkinPieces(Object& mesh);
// Points the pieces' corners back into the mesh's vertex list after the list has moved or
// changed length since they were built (an edit that grows it reallocates it): each corner
// keeps its place in the list, and corners past its end leave their piece.
void keepSkinPiecesOnVertices(Object& mesh);

// The bones one vertex follows, as the envelope program reads them: up to
// four bone numbers and their weights, heaviest first; unused entries weigh 0.
struct VertexBones {
    float bone[4] = {};
    float weight[4] = {};
};

// Per envelope of the mesh, its bone number in what is drawn now: its place
// in the current piece's bones when the mesh is cut into pieces, else its
// own index; -1 when the piece does not use it or no bone matrix holds it.
Array<int> boneNumbers(const Object& mesh);
// The vertex's four heaviest weights among the numbered envelopes.
VertexBones vertexBones(const Vertex& v, const Array<int>& numbers);
