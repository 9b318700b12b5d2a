#pragma once

// The runs of glBegin/glEnd pieces that a mesh's vertex markers describe: 3
// begins triangles, 4 a strip, 1 or 2 ends the run after its vertex. A run
// left open is closed after the last vertex, and one left open when another
// begins is closed first. Every pass that issues a mesh vertex by vertex goes
// through here; send issues one vertex's attributes and its glVertex.

#include "gl.hpp"

#include "GlRecording.hpp"
#include "objects.hpp"

template <class At, class Send>
void issueVertexRuns(int count, At at, Send send) {
    bool open = false;
    for (int i = 0; i < count; ++i) {
        const Vertex& v = at(i);
        if (v.marker == 3 || v.marker == 4) {
            if (open) glRec::End();
            glRec::Begin(v.marker == 4 ? GL_TRIANGLE_STRIP : GL_TRIANGLES);
            open = true;
        }
        send(v);
        if (open && (v.marker == 1 || v.marker == 2)) {
            glRec::End();
            open = false;
        }
    }
    if (open) glRec::End();
}

// The mesh's own vertices in use, in order.
template <class Send>
void issueMeshRuns(const Object& mesh, Send send) {
    issueVertexRuns(
        mesh.verticesInUse(), [&](int i) -> const Vertex& { return mesh.vertices[i]; }, send);
}
