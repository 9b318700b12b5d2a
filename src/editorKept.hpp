#pragma once

// What the editor keeps of the level for its undo steps, how it is put back
// and how it is freed. A step is a pair of Lua texts (EditorUndo). Lua has
// words for a move or for the material a mesh uses, but none for the
// vertices an edit changed, a mesh's Static and No Clip flags, a material's
// kind and texture slots, or a deleted mesh, light or null with everything
// it held: such a state is kept here under a number, and the step's text
// calls editor.restore(number), which puts it back into the current level by
// the element's name. A texture or lightmap is kept by its identity, never
// by its place in the level's lists, which a deletion shifts. The history
// frees the states of a step it drops (a new edit after undos).

#include <cstddef>

#include "Containers.hpp"
#include "HelperLibString.hpp"

class Light;
class Material;
class NullObject;
class Object;

// An undo step: the text that takes an edit back, the one that makes it
// again, and the numbers of the kept states they name, which go with the
// step. No texts: the edit changed nothing.
struct KeptStep {
    String undo, redo;
    Array<int> kept;

    bool changedNothing() const { return undo.empty() && redo.empty(); }
    // Adds other's texts and states after this step's: one step of several edits.
    void add(const KeptStep& other);
};

// Each keeps what it names and returns the number editor.restore takes.
// The mesh's vertices in use, whole: the start of an edit of them.
int keepVertices(const Object& mesh);
// The mesh's Collide, Static and No Clip settings.
int keepMeshFlags(const Object& mesh);
// The material's kind and texture slots, and which mesh is the level's water.
int keepMaterial(const Material& material);
// The whole element before it is deleted under that name (the name the level
// maps it by): its fields and its place in the scene graph, with the nodes
// below it; for a mesh its vertices, material, lightmap and render lists too.
// Not kept: a mesh's skin envelopes and constraints, the instances linked to
// it and the hair grown on it (a deletion lets go of those).
int keepMesh(const Object& mesh, const String& name);
int keepLight(const Light& light, const String& name);
int keepNull(const NullObject& null, const String& name);

// The undo step of an edit of the material, the mesh's settings or the mesh's
// vertices that began when they were kept under before: it restores them,
// and a state kept now makes them again. Of vertices the step keeps only the
// ones the edit changed (and the vertex count), as they were and as they are.
// The state kept under before is freed. An edit that changed nothing gives
// no step, nor does a start kept of another mesh (a drag's release may find
// another mesh selected).
KeptStep materialEdit(int before, const Material& material);
KeptStep meshFlagsEdit(int before, const Object& mesh);
KeptStep verticesEdit(int before, const Object& mesh);

// Frees a kept state (one no step names any more); a number that names none
// is passed over.
void dropKept(int number);
// The bytes the kept states hold.
size_t keptBytes();

// What a restore did: whether it put the state back, whether that was a
// material's (a shown material window reads it again), and a line for the
// editor's feed of each texture or lightmap deleted since, whose slot or
// mesh stays without one while the rest is put back.
struct Restored {
    bool done = false;
    bool material = false;
    Array<String> gone;
};

// Puts the state kept under number back into the current level: a deleted
// element comes back under its name where it stood (the nodes that stood
// below it, hung under its parent by the deletion, go back below it); the
// vertices, settings or material of an existing element are set back. Not
// done, with a console line, when nothing is kept under number or the level
// has no place for it (no element of that name, or the name of a deleted
// one taken).
Restored restoreKept(int number);

// The Lua text that restores the numbers in turn: "editor.restore(3);...".
String restoreText(const Array<int>& numbers);
