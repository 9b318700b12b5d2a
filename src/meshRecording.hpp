#pragma once

// A mesh's drawing recorded in memory in place of its display list. Making a
// GL display list costs far more than recording the same calls (GlRecording),
// and a list of a few triangles draws no faster than its calls played: a
// mesh's drawing is recorded when its list is due, a small mesh keeps its
// recording for good, and a larger one's list is compiled from its recording
// in a later frame, a few each frame, the recording playing meanwhile. Either
// way the mesh shows the state that was current when its drawing was
// recorded, as a list would. The recording and the list are the mesh's GL
// objects (meshGl).
//
// Small meshes recorded with the same state (which most of a level's small
// meshes share) and drawn one after another under the same modelview matrix
// issue that state once, and their triangles go to GL in one draw: the
// passes over a level's meshes open a batch (beginRecordedBatch). The batch
// keeps its own modelview matrix, so a pass may move the matrix between two
// drawRecorded calls; any other GL state it changes in between goes through
// the renderer's setters (the glRec calls, which the texture units', the
// GPU-program manager's and the material code's setters make), and each of
// them draws what the batch holds first and has the next recording play its
// state in full (glHeldBack).

#include <memory>
#include <vector>

#include "GlRecording.hpp"

class Object;

// A mesh's drawing as drawArray([mesh], false) issues it: the state calls
// before its first vertex, shared by every recording that begins with the
// same calls, then the vertices and whatever follows them, the vertices
// packed instead when they are all there is, in runs of triangles.
class MeshRecording {
public:
    // What every drawing reads first, together; null while nothing is recorded.
    std::shared_ptr<const GlCalls> state;
    // Position, normal, uv 0, uv 1, tangent and binormal of each vertex, in
    // place of rest when rest was triangles alone; tangents: rest sent the last two.
    std::vector<float> packed;
    // Unique to this recording since start: a batch that held it holds its vertices still.
    unsigned long long serial = 0;
    int vertices = 0;
    bool tangents = false;
    bool restSetsState = false;  // rest holds more than vertex calls
    bool listDue = false;        // a list is to be compiled from it
    unsigned long madeIn = 0;    // the compileDueLists round it was made in
    GlCalls rest;

    MeshRecording() = default;
    ~MeshRecording();
    MeshRecording(const MeshRecording&) = delete;
    MeshRecording& operator=(const MeshRecording&) = delete;

    bool recorded() const { return state != nullptr; }
    // Nothing recorded any more, its memory given back.
    void clear();
};

// Drawings recorded for single meshes, and display lists compiled for single
// meshes, since start (tests count them).
extern unsigned long meshRecordings;
extern unsigned long meshListCompiles;

// Records drawArray([mesh], false) as the mesh's drawing, in place of its list
// (deleted): played from now on, and compiled into a list by a later
// compileDueLists when the mesh is not small.
void recordMesh(Object* mesh);
// Compiles lists from the recordings of the current level's meshes that want
// one, within a frame's share of work, none of them made in this round.
void compileDueLists();

// Draws the mesh's recorded drawing: its current skin piece's list for a mesh
// drawn piece by piece, else its list, or its recording played; nothing for a
// mesh never recorded. inBatch: the mesh is drawn under the matrices as they
// are, with no state of its caller's own, and its triangles may wait in the
// open batch; its recording's state is then not issued again when the drawing
// before it played the same state under the same modelview matrix. Otherwise
// (a mesh placed, programmed or drawn in a near range of its own) the mesh is
// drawn alone: at once, its state in full, and the next recording plays its
// own in full too.
void drawRecorded(Object* mesh, bool inBatch);
// From now until endRecordedBatch, drawRecorded may keep triangles back.
void beginRecordedBatch();
// Draws what the batch holds; nothing is kept back or taken as played after it.
void endRecordedBatch();
