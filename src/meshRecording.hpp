#pragma once

// A mesh's drawing recorded in memory in place of its display list. Making a
// GL display list costs far more than recording the same calls (GlRecording),
// and a list of a few triangles draws no faster than its calls played: a
// mesh's drawing is recorded when its list is due, a small mesh keeps its
// recording for good, and a larger one's list is compiled from its recording
// in a later frame, a few each frame, the recording playing meanwhile. Either
// way the mesh shows the state that was current when its drawing was
// recorded, as a list would.
//
// Small meshes recorded with the same state (which most of a level's small
// meshes share) and drawn one after another under the same modelview matrix
// issue that state once, and their triangles go to GL in one draw: the
// passes over a level's meshes open a batch (beginRecordedBatch), and
// anything they do to GL between two drawRecorded calls is preceded by
// forgetPlayedState, which draws what the batch holds.

class Object;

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

// Draws the mesh's recorded drawing: its list, or its recording played;
// nothing for a mesh never recorded. The recording's state is not issued
// again when the drawing before it played the same state under the same
// modelview matrix. inBatch: the mesh's triangles may wait in the open batch
// (the caller will not change the modelview or projection matrix before the
// next forgetPlayedState).
void drawRecorded(Object* mesh, bool inBatch);
// Something other than drawRecorded is about to set GL state: the batch is
// drawn, and the next recording plays its state in full.
void forgetPlayedState();
// From now until endRecordedBatch, drawRecorded may keep triangles back.
void beginRecordedBatch();
void endRecordedBatch();
