#pragma once

// The immediate path: the only code that issues mesh geometry. It draws at
// once ("none" mode and the transparent pass) and records every display list
// the renderer keeps of a mesh.

#include "Containers.hpp"
#include "ObjectAddress.hpp"
#include "Types.hpp"

class Object;

// The transform argument of drawArray, handed to its scene-graph callback.
extern bool dTransform;

// Every mesh of the list. transform true draws now, each mesh under its own
// transform and near range, invisible ones skipped; false records into the
// open display list without either, invisible meshes included.
void drawArray(Array<Object*>* list, bool transform);
void drawArrayInner(Object* mesh, bool transform);
// drawArrayInner with the mesh's geometry sent by send instead of vertex by vertex.
void drawArrayInnerWith(Object* mesh, bool transform, void (*send)(const Object*));
void drawArrayCallback(ObjectAddress address);

// glTranslate(position), glRotate about z, y, then x, glScale: the mesh's own
// transform onto the current matrix.
void applyObjectTransform(const Object* mesh);

// Reflection-map texture coordinates for one mesh; the texture matrix stays selected.
void environmentMapSetup(Object* mesh);

// The tilted axes of the "local" rotation mode.
FloatVector3d rotX(FloatVector3d v, float angle);
FloatVector3d rotY(FloatVector3d v, float angle);

// The camera's distance to the mesh and the length of the mesh's world-box diagonal.
float cameraDistance(const Object* mesh);
float boxDiagonal(const Object* mesh);
// Pushes a projection with these clip distances, the camera's own put back
// afterwards; the modelview matrix is left selected. popNearRange undoes it.
void pushNearRange(float near, float far);
void popNearRange();
