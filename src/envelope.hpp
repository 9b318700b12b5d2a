#pragma once

// Skin pieces: a mesh with more bones than one drawing call can take is cut
// into pieces of at most 16 bones each, as far as its triangles allow.

class Object;

// Envelopes a mesh may have before it is drawn piece by piece.
constexpr int maxPieceBones = 16;

// Splits the mesh's triangles into pieces by the bones that weigh on them
// (pieceVertices, pieceBones, pieceCount) and marks each piece's first and
// last corner as the start and end of a triangle list. Nothing is built
// while a triangle's corner has no weights yet.
void buildSkinPieces(Object& mesh);
