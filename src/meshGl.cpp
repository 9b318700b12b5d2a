/*
 * Creates a mesh's GL holder on first request, looks up piece lists without creating one, and
 * deletes the GL objects with the holder.
 */
#include "meshGl.hpp"

#include "gl.hpp"

#include "objects.hpp"

MeshGl::~MeshGl() {
    if (list != 0) glDeleteLists(list, 1);
    for (unsigned int piece : pieceLists)
        if (piece != 0) glDeleteLists(piece, 1);
    if (buffer.name != 0) glDeleteBuffersARB(1, &buffer.name);
}

MeshGl& meshGl(Object* mesh) {
    if (!mesh->gl) mesh->gl = std::make_shared<MeshGl>();
    return *mesh->gl;
}

unsigned int pieceListOf(const Object* mesh) {
    if (mesh->pieceCount < 2 || !mesh->gl) return 0;
    const Array<unsigned int>& pieces = mesh->gl->pieceLists;
    // A negative currentPiece becomes a huge size_t, so it too fails the bound.
    return static_cast<size_t>(mesh->currentPiece) < pieces.size() ? pieces[mesh->currentPiece] : 0;
}
