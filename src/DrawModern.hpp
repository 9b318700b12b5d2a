#pragma once

// The "modern" mesh path: one display list per static mesh, the nonstatic
// lists kept up to date, the meshes outside the view frustum culled, the rest
// drawn in scene-graph order or nearest first. Also the frustum itself (which
// the camera can freeze) and its debug view.

#include "Containers.hpp"
#include "Types.hpp"

class Object;

extern bool modernStaticBuilt;
extern bool frozenFrustumStored;
extern Matrix4d4d matFrustumStored;

// Six planes (a, b, c, d), (a, b, c) of unit length; inside is a·p + d > 0.
struct FrustumPlanes {
    float plane[6][4];
};

// The planes of the combined projection × view matrix: r3 - r0, r3 + r0,
// r3 + r1, r3 - r1, r3 - r2, r3 + r2 of its rows, normalised.
FrustumPlanes frustumPlanes(const Matrix4d4d& combined);
// The box's bounding sphere lies wholly outside one plane; a comparison with
// a value that is not a number is never outside.
bool outsideFrustum(const FrustumPlanes& planes, const Box3d& box);

// The camera's frustum this frame (the stored one while the camera's frustum
// is frozen), with its debug view when engine.frustumDebug is on.
FrustumPlanes cameraFrustum();

// The start of a culled pass: the texture matrix identity, reflection-map
// state off on units 0 and 2, the timer "sort" started; the camera's frustum.
FrustumPlanes beginCulledPass();

// Compiles one display list per static mesh of the current level.
void buildModernStatic();
void drawModern();
// The meshes of the level's list of all meshes that the flat branch draws:
// visible, ready to draw (their list built, say), not flagged transparent in
// the file, inside the frustum; nearest first.
Array<Object*> nearestFirst(const FrustumPlanes& planes, bool (*ready)(const Object*));
// The draw-list flags of the static and nonstatic meshes' nodes (and the
// instances' when asked) set, culled meshes' cleared.
void markSceneGraph(const FrustumPlanes& planes, bool instances);
