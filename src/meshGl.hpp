#pragma once

// The GL objects the renderer makes for one mesh, held by the mesh (Object::gl)
// and released together here when the mesh goes, however it goes: its drawing
// recorded (meshRecording), the display list compiled from it, its skin
// pieces' lists and its vertex buffer. The scene model holds them without
// knowing their kind and makes no GL call.

#include "Containers.hpp"
#include "meshRecording.hpp"

class Object;
struct Vertex;

// The mesh's vertices in a vertex buffer ("vbo" mode), drawn in the runs its
// markers make.
struct MeshVertexBuffer {
    struct Run {
        unsigned int mode;  // GL_TRIANGLES or GL_TRIANGLE_STRIP
        int first;
        int count;
    };
    unsigned int name = 0;
    Array<Run> runs;
    // What it was filled from: another list means the vertices changed since.
    const Vertex* filledFrom = nullptr;
    int vertexCount = 0;
};

class MeshGl {
public:
    MeshRecording recording;
    unsigned int list = 0;
    // One list per skin piece of a mesh drawn piece by piece.
    Array<unsigned int> pieceLists;
    MeshVertexBuffer buffer;

    MeshGl() = default;
    // Deletes the lists and the buffer.
    ~MeshGl();
    MeshGl(const MeshGl&) = delete;
    MeshGl& operator=(const MeshGl&) = delete;
};

// The mesh's GL objects, none of them made yet the first time.
MeshGl& meshGl(Object* mesh);
// The list of the skin piece the mesh is drawing, when it is drawn piece by
// piece and that piece has one; 0 otherwise.
unsigned int pieceListOf(const Object* mesh);
