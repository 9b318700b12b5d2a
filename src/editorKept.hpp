#pragma once

// What the editor keeps of the level for its undo steps. A step is a pair of
// Lua texts (EditorUndo). Lua has words for a move or for the material a mesh
// uses, but none for a mesh's whole vertex list, its Static and No Clip
// flags, a material's kind and texture slots, or a deleted mesh, light or
// null with everything it held: such a state is kept here under a number, and
// the step's text calls editor.restore(number), which puts it back into the
// current level by the element's name. Kept states live as long as the
// history whose steps name them, the whole run.

#include "Containers.hpp"
#include "HelperLibString.hpp"

class Light;
class Material;
class NullObject;
class Object;

// Each keeps what it names and returns the number editor.restore takes.
// The mesh's vertices in use.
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

// Whether the vertices kept under number are the mesh's vertices now.
bool sameVertices(int number, const Object& mesh);
// Lets go of a kept state that no step names (an edit that changed nothing).
void dropKept(int number);
// The undo step of an edit of the material, or of the mesh's settings, that
// began when they were kept under before: it restores them, and what is kept
// now makes them again. An edit that changed nothing records nothing.
void recordMaterialEdit(int before, const Material& material);
void recordMeshFlagsEdit(int before, const Object& mesh);
// The same for the vertices of a mesh (of the name they were kept under: a
// drag's release may find another mesh selected, which records nothing).
void recordVerticesEdit(int before, const Object& mesh);

// Puts the state kept under number back into the current level: a deleted
// element comes back under its name where it stood (the nodes that stood
// below it, hung under its parent by the deletion, go back below it); the
// vertices, settings or material of an existing element are set back. False,
// with a console line, when nothing is kept under number or the level has no
// place for it (no element of that name, or the name of a deleted one taken).
bool restoreKept(int number);

// The Lua text that restores the numbers in turn: "editor.restore(3);...".
String restoreText(const Array<int>& numbers);
