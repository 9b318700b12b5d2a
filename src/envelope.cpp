#include "envelope.hpp"

#include <algorithm>
#include <cstdint>

#include "objects.hpp"

namespace {

struct Piece {
    Array<Vertex*> corners;
    Array<int> bones;
};

// The envelopes that weigh on the triangle at corner k, corner by corner,
// each corner's in ascending order, without repeats.
Array<int> trianglesBones(const Object& mesh, size_t k) {
    Array<int> bones;
    int envelopes = static_cast<int>(mesh.envelopes.size());
    for (size_t corner = k; corner < k + 3; ++corner)
        for (int e = 0; e < envelopes; ++e)
            if (mesh.vertices[corner].weights[e] > 0 && !bones.contains(e)) bones.push_back(e);
    return bones;
}

Array<int> lacking(const Piece& piece, const Array<int>& bones) {
    Array<int> missing;
    for (int bone : bones)
        if (!piece.bones.contains(bone)) missing.push_back(bone);
    return missing;
}

void take(Piece& piece, Object& mesh, size_t k) {
    for (size_t corner = k; corner < k + 3; ++corner) piece.corners.push_back(&mesh.vertices[corner]);
}

// Whole triangles only; their corners must all carry weights.
size_t weightedCorners(const Object& mesh) {
    size_t corners = mesh.vertices.size() / 3 * 3;
    for (size_t k = 0; k < corners; ++k)
        if (!mesh.vertices[k].weights) return 0;
    return corners;
}

}  // namespace

void buildSkinPieces(Object& mesh) {
    Array<Piece> pieces;
    size_t corners = weightedCorners(mesh);
    for (size_t k = 0; k < corners; k += 3) {
        Array<int> bones = trianglesBones(mesh, k);
        // The first piece holding every bone takes the triangle; else the last
        // one that stays within the limit grows by the bones it lacks.
        Piece* candidate = nullptr;
        bool taken = false;
        for (Piece& piece : pieces) {
            Array<int> missing = lacking(piece, bones);
            if (missing.empty()) {
                take(piece, mesh, k);
                taken = true;
                break;
            }
            if (piece.bones.size() + missing.size() <= static_cast<size_t>(maxPieceBones)) candidate = &piece;
        }
        if (taken) continue;
        if (candidate) {
            Array<int> missing = lacking(*candidate, bones);
            take(*candidate, mesh, k);
            candidate->bones.insert(candidate->bones.end(), missing.begin(), missing.end());
            continue;
        }
        pieces.emplace_back();
        take(pieces.back(), mesh, k);
        pieces.back().bones = bones;
    }

    for (Piece& piece : pieces) {
        piece.corners.front()->marker = 3;
        piece.corners.back()->marker = 1;
        std::sort(piece.bones.begin(), piece.bones.end());
        mesh.pieceVertices.push_back(piece.corners);
        mesh.pieceBones.push_back(piece.bones);
    }
    mesh.pieceCount = static_cast<int>(pieces.size());
    mesh.pieceVertexStorage = mesh.vertices.data();
    mesh.pieceVertexLength = mesh.vertices.size();
}

void keepSkinPiecesOnVertices(Object& mesh) {
    if (mesh.pieceVertices.empty() || mesh.piecesCurrent()) return;
    // A corner's place is read from its old address as a number: what it pointed at may be gone.
    const uintptr_t oldStorage = reinterpret_cast<uintptr_t>(mesh.pieceVertexStorage);
    for (Array<Vertex*>& piece : mesh.pieceVertices) {
        Array<Vertex*> kept;
        kept.reserve(piece.size());
        for (const Vertex* corner : piece) {
            const size_t place = (reinterpret_cast<uintptr_t>(corner) - oldStorage) / sizeof(Vertex);
            if (place < mesh.vertices.size()) kept.push_back(&mesh.vertices[place]);
        }
        piece = std::move(kept);
    }
    mesh.pieceVertexStorage = mesh.vertices.data();
    mesh.pieceVertexLength = mesh.vertices.size();
    mesh.dirty = true;  // the pieces' display lists are made again
}

Array<int> boneNumbers(const Object& mesh) {
    Array<int> numbers(mesh.envelopes.size(), -1);
    bool pieces = mesh.pieceCount >= 2 && mesh.currentPiece >= 0 &&
                  static_cast<size_t>(mesh.currentPiece) < mesh.pieceBones.size();
    if (!pieces) {
        for (size_t e = 0; e < numbers.size() && e < static_cast<size_t>(maxPieceBones); ++e)
            numbers[e] = static_cast<int>(e);
        return numbers;
    }
    const Array<int>& bones = mesh.pieceBones[mesh.currentPiece];
    for (size_t k = 0; k < bones.size() && k < static_cast<size_t>(maxPieceBones); ++k)
        if (bones[k] >= 0 && static_cast<size_t>(bones[k]) < numbers.size()) numbers[bones[k]] = static_cast<int>(k);
    return numbers;
}

VertexBones vertexBones(const Vertex& v, const Array<int>& numbers) {
    VertexBones out;
    if (!v.weights) return out;
    for (size_t e = 0; e < numbers.size(); ++e) {
        float weight = v.weights[e];
        if (numbers[e] < 0 || !(weight > 0)) continue;
        // Insertion into the four heaviest so far; a lighter one falls off the end.
        int at = 4;
        while (at > 0 && out.weight[at - 1] < weight) --at;
        if (at == 4) continue;
        for (int k = 3; k > at; --k) {
            out.weight[k] = out.weight[k - 1];
            out.bone[k] = out.bone[k - 1];
        }
        out.weight[at] = weight;
        out.bone[at] = static_cast<float>(numbers[e]);
    }
    return out;
}
