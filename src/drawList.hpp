#pragma once

// The per-object list path: one display list per nonstatic mesh (one per
// skin piece for a mesh split into pieces), recorded by the immediate path
// and called at draw time under the mesh's transform, or with the GPU
// programs that place the mesh and the parameters they need. A mesh's list is
// made from its recording (meshRecording), or never for a small mesh, which
// draws from its recording.

#include "ObjectAddress.hpp"
#include "Types.hpp"

class Object;

// Compiles the mesh's list anew into list: the old one deleted, a new name,
// drawArray([mesh], false) recorded.
void compileMeshList(unsigned int& list, Object* mesh);
// Records the current level's nonstatic meshes whose list is missing or due,
// and compiles the lists due from earlier recordings.
void buildNonstaticList();
// The current level's nonstatic meshes (and through the scene graph its
// instances) from their lists or recordings.
void drawNonstaticList();
void drawNonstaticInner(Object* mesh);
void drawNonstaticCallback(ObjectAddress address);

// The programs of a programmed mesh (or of a skinned one) bound, with the
// object matrix and, for the envelope program, the bone matrices.
void bindObjectPrograms(Object* mesh);
// Bone k's matrix of a skinned mesh (identity for a target of another kind).
Matrix4d4d boneMatrix(const Object* mesh, int k);
// The number of bones of the mesh's current piece (or of the mesh).
int boneCount(const Object* mesh);
