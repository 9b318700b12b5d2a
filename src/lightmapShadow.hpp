#pragma once

// Shadows of the lightmap baker. Each light whose shadow flag is set gets a
// shadow mask over the baked mesh's lightmap coordinates at a quarter of the
// lightmap's width and height: one byte a texel, 255 where the line from the
// texel's point to the light is free, 1 where another mesh of the current
// level blocks it, 0 where no sample fell. The mask is filtered like the
// lightmap, and the lighting reads it back bilinearly with the light's umbra.
//
// A shadow ray is tested only against candidate occluders, gathered per light:
// visible meshes within the light's reach other than the baked one, and of
// those only the triangles with a corner facing the light. Meshes of 24
// vertices or more are first tested against the 12 triangles of their box.
// The listed triangles are kept in a bounding-volume hierarchy for the rays.

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "Types.hpp"
#include "lightmapBands.hpp"
#include "objects.hpp"
#include "vectormath.hpp"

class Light;

// One mask per light of the level's light list, by the same index; empty for
// a light without shadow.
using ShadowMasks = Array<Array<unsigned char>>;

// The candidate occluders of the light at hand, in the order of the level's
// list of all meshes, and per occluder the world-space corners of its listed
// triangles (three a triangle, in the mesh's order) and their number.
extern int objOptiListCnt;
extern Array<Object*> objOptiList;
extern Array<int> vertOptiListCnt;
extern Array<Array<Vertex>> vertOptiList;

// Fills the occluder lists (and their tree) for the light from the current
// level's meshes; a mesh named objectName (the baked one) is never an
// occluder. A mesh counts when it is visible and falloff.stop exceeds its
// distance from the light less the diagonal of its world box; it stays listed
// even with no triangle facing the light.
void genOptiList(const Light& light, const String& objectName);
// Empties the occluder lists.
void releaseOptiList();

// The ray pre-test against the mesh's box under its own transform; true at any
// distance ahead of the point, and always for meshes under 24 vertices.
bool boxIntersect(const Object& mesh, const FloatVector3d& point, const FloatVector3d& direction);
// The distance along the unit direction from origin to the triangle of the
// corners' positions, or 0 for no hit.
float castRay(const FloatVector3d& direction, const FloatVector3d& origin, const Vertex& A, const Vertex& B,
              const Vertex& C);
// Whether the ray hits the triangle of the three points.
inline bool castRayF(const FloatVector3d& direction, const FloatVector3d& origin, const FloatVector3d& a,
                     const FloatVector3d& b, const FloatVector3d& c) {
    return castRay(direction, origin, a, b, c);
}

// 0 when a listed triangle lies between the point and the light (a hit at the
// light's own distance or beyond it does not count), else 1. The ray starts on
// the surface itself.
float getShadowOcclusion(const Light& light, const FloatVector3d& point);

// The mask's texel action: 255 for a lit point, 1 for a shadowed one, stored
// at the texel of the mask of the given width. The normal is not used.
void drawPointShadow(const Light& light, const FloatVector3d& position, const FloatVector3d& normal, IntVector2d texel,
                     int maskWidth, unsigned char* mask);

// The texel walk of one triangle over a width x height mask (over the band's
// rows of it).
void rasterizeShadow(const Light& light, const Vertex& A, const Vertex& B, const Vertex& C, int width, int height,
                     unsigned char* mask, Band band = Band());

// The whole shadow stage of one light for the mesh: occluder lists, the walk
// of every triangle of the mesh over a maskWidth x maskHeight mask (its rows
// on that many threads), the filter; the lists are released again.
Array<unsigned char> shadowMask(const Light& light, Object& mesh, int maskWidth, int maskHeight,
                                int threads = bakeThreads());

// The shadow factor of the light at lightIndex of the current level's light
// list for a texel of the lightmap of the given width (whose masks are a
// quarter as wide): the mask sampled bilinearly, neighbours past the mask's
// last column or row taking that column or row, then umbra + (1 - umbra) x m.
float getShadowOcclusion(int lightIndex, IntVector2d texel, int width, const ShadowMasks& masks);
