/*
 * Works out which texels of a quarter-size mask one light reaches on one mesh, and later reads
 * such masks back smoothly. shadowMask leads: genOptiList fills the occluder lists and the tree,
 * the texel walk sends a ray to the light for each sample, the filter closes gaps and softens
 * edges, and the lists are released. The lists and the tree are shared globals, so masks must be
 * made one at a time; within one mask the threads only read them. The getShadowOcclusion that
 * takes a light index needs just the finished masks and the light's umbra.
 */
#include "lightmapShadow.hpp"

#include <cmath>

#include "HelperLibMath.hpp"
#include "level.hpp"
#include "light.hpp"
#include "lightmapFilter.hpp"
#include "lightmapOccluders.hpp"
#include "lightmapWalk.hpp"

// Entry k of the three arrays belongs to the same mesh, and k is also the occluder number held by
// the tree's triangles. The mesh pointers are borrowed, so the meshes must outlive the lists.
int objOptiListCnt = 0;
Array<Object*> objOptiList;
Array<int> vertOptiListCnt;
Array<Array<Vertex>> vertOptiList;

namespace {

// The listed triangles of the occluder lists, for the shadow rays.
OccluderTree occluderTree;

// Meshes this small are cheaper to test triangle by triangle than through
// the 12 triangles of their box.
const int boxTestVertices = 24;

// If the mesh's position lies in its box, no part of the mesh is farther from it than the box's
// diagonal. With a falloff stop of 100, a mesh 110 away with a diagonal of 15 stays in, since 95
// is below 100.
bool withinReach(const Light& light, const Object& mesh) {
    const float distance = (mesh.pos - light.pos).magnitude();
    const Box3d& box = mesh.worldBox;
    const float diagonal = FloatVector3d(box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ).magnitude();
    return light.falloffStop > distance - diagonal;
}

bool facesLight(const Light& light, const Vertex& corner) {
    return math.dotProduct((light.pos - corner.pos).normalized(), corner.normal) > 0;
}

}  // namespace

void genOptiList(const Light& light, const String& objectName) {
    // Comes before the level check, so that without a level the lists are empty and rays report
    // full light.
    releaseOptiList();
    if (!level) return;
    for (Object* mesh : level->objects) {
        // The baked mesh is recognised by name, so it casts no shadow on itself, and neither does
        // any other mesh of that name on it.
        if (!mesh->visible || mesh->name == objectName || !withinReach(light, *mesh)) continue;
        Array<Vertex> listed;
        // Drops a trailing incomplete triangle: 10 vertices count as 9.
        const int whole = mesh->verticesInUse() / 3 * 3;
        // A negative count cast to size_t would ask for an enormous block.
        listed.reserve(static_cast<size_t>(whole > 0 ? whole : 0));
        for (int k = 0; k < whole; k += 3) {
            const Vertex &a = mesh->getVertex(k), &b = mesh->getVertex(k + 1), &c = mesh->getVertex(k + 2);
            // A triangle is dropped only if all three corners face away from the light; one facing
            // corner keeps it as an occluder.
            if (!facesLight(light, a) && !facesLight(light, b) && !facesLight(light, c)) continue;
            listed.push_back(a);
            listed.push_back(b);
            listed.push_back(c);
        }
        // Added even when no triangle was listed, which keeps the three arrays in step.
        objOptiList.push_back(mesh);
        vertOptiListCnt.push_back(static_cast<int>(listed.size()));
        vertOptiList.push_back(std::move(listed));
    }
    objOptiListCnt = static_cast<int>(objOptiList.size());
    std::vector<OccluderTree::Triangle> listed;
    size_t corners = 0;
    for (int count : vertOptiListCnt) corners += static_cast<size_t>(count);
    listed.reserve(corners / 3);
    for (int k = 0; k < objOptiListCnt; ++k)
        for (int i = 0; i + 2 < vertOptiListCnt[k]; i += 3)
            listed.push_back({vertOptiList[k][i].pos, vertOptiList[k][i + 1].pos, vertOptiList[k][i + 2].pos, k});
    occluderTree.build(std::move(listed));
}

void releaseOptiList() {
    objOptiListCnt = 0;
    objOptiList.clear();
    vertOptiListCnt.clear();
    vertOptiList.clear();
    occluderTree.clear();
}

bool boxIntersect(const Object& mesh, const FloatVector3d& point, const FloatVector3d& direction) {
    // True here means "not ruled out": for a small mesh the triangle hit alone decides.
    if (mesh.verticesInUse() < boxTestVertices) return true;
    FloatVector3d k[8];
    mesh.boxCorners(k);
    // The corners named as the faces below use them: top (max y) from the
    // far-left corner round, then the bottom in the same order.
    const FloatVector3d c[8] = {k[6], k[7], k[3], k[2], k[4], k[5], k[1], k[0]};
    static const int faces[12][3] = {{0, 1, 2}, {0, 2, 3}, {1, 5, 6}, {1, 6, 2}, {2, 6, 7}, {2, 7, 3},
                                     {3, 7, 4}, {3, 4, 0}, {4, 1, 0}, {4, 5, 1}, {5, 6, 7}, {5, 7, 4}};
    for (const int* face : faces)
        if (castRayF(direction, point, c[face[0]], c[face[1]], c[face[2]])) return true;
    return false;
}

float castRay(const FloatVector3d& direction, const FloatVector3d& origin, const Vertex& A, const Vertex& B,
              const Vertex& C) {
    return rayTriangleDistance(direction, origin, A.pos, B.pos, C.pos);
}

// Gives 1 if the light reaches the point and 0 if something blocks it; soft edges come only from
// the later blur and interpolation.
float getShadowOcclusion(const Light& light, const FloatVector3d& point) {
    const FloatVector3d toLight = light.pos - point;
    const FloatVector3d direction = toLight.normalized();
    if (objOptiListCnt <= 0) return 1;
    const float lightDistance = toLight.magnitude();
    // A triangle counts only where the ray also passes its mesh's box, which
    // is worth testing once a triangle is hit.
    const bool blocked = occluderTree.any(point, direction, lightDistance, [&](const OccluderTree::Triangle& t) {
        const float hit = rayTriangleDistance(direction, point, t.a, t.b, t.c);
        // The hit must lie between the point and the light: with the light 10 away, a hit at 4
        // blocks and one at 12 does not. The first triangle to pass ends the search, as one
        // blocker is enough.
        return hit > 0 && lightDistance > hit && boxIntersect(*objOptiList[t.occluder], point, direction);
    });
    return blocked ? 0 : 1;
}

void drawPointShadow(const Light& light, const FloatVector3d& position, const FloatVector3d&, IntVector2d texel,
                     int maskWidth, unsigned char* mask) {
    // The ray's answer is 0 or 1, so a sample stores 1 or 255 and nothing between.
    const unsigned char value = static_cast<unsigned char>(getShadowOcclusion(light, position) * 255);
    // 0 stays the mark of a texel no sample reached.
    mask[texel.y * maskWidth + texel.x] = value ? value : 1;
}

void rasterizeShadow(const Light& light, const Vertex& A, const Vertex& B, const Vertex& C, int width, int height,
                     unsigned char* mask, Band band) {
    walkTexels(
        A, B, C, width, height,
        [&](const FloatVector3d& position, const FloatVector3d& normal, IntVector2d texel) {
            drawPointShadow(light, position, normal, texel, width, mask);
        },
        band);
}

Array<unsigned char> shadowMask(const Light& light, Object& mesh, int maskWidth, int maskHeight, int threads) {
    genOptiList(light, mesh.name);
    Array<unsigned char> mask(static_cast<size_t>(maskWidth) * maskHeight, 0);
    const Array<Vertex> corners = triangleCorners(mesh);
    // forBands returns only when all its threads are done, so the lists can be released below with
    // no ray still using them.
    forBands(maskHeight, threads, [&](Band band) {
        for (size_t k = 0; k + 2 < corners.size(); k += 3)
            rasterizeShadow(light, corners[k], corners[k + 1], corners[k + 2], maskWidth, maskHeight, mask.data(),
                            band);
    });
    // Blurring turns the hard border into a ramp: along a row, a lit texel between a shadowed and
    // a lit one becomes 1 * 0.25 + 255 * 0.5 + 255 * 0.25, stored as 191.
    postprocessShadow(mask.data(), maskWidth, maskHeight, threads);
    releaseOptiList();
    return mask;
}

float getShadowOcclusion(int lightIndex, IntVector2d texel, int width, const ShadowMasks& masks) {
    const float umbra = level->lights[lightIndex]->umbra;
    const Array<unsigned char>& mask = masks[lightIndex];
    // Must be the same quarter that bakeLightmap passes to shadowMask; the height is then
    // recovered from the mask's size.
    const int maskWidth = width / 4;
    const int maskHeight = maskWidth > 0 ? static_cast<int>(mask.size()) / maskWidth : 0;
    // Neighbours past the last column or row take that column or row.
    auto at = [&](int x, int y) -> float {
        x = x < maskWidth ? x : maskWidth - 1;
        y = y < maskHeight ? y : maskHeight - 1;
        // Reached when the mask has no columns or rows, as the clamping above then gives -1.
        if (x < 0 || y < 0) return 0;
        return static_cast<float>(mask[y * maskWidth + x]) / 255;
    };
    // Texel (6, 9) falls at (1.5, 2.25) in the mask: columns 1 and 2 weigh half each, row 2 weighs
    // 0.75 and row 3 weighs 0.25. On a whole number both neighbours are the same texel and the
    // fraction is 0.
    const float fx = static_cast<float>(texel.x) * 0.25f, fy = static_cast<float>(texel.y) * 0.25f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const int x1 = static_cast<int>(std::ceil(fx)), y1 = static_cast<int>(std::ceil(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    const float m = at(x0, y0) * (1 - tx) * (1 - ty) + at(x1, y0) * tx * (1 - ty) + at(x0, y1) * (1 - tx) * ty +
                    at(x1, y1) * tx * ty;
    // The umbra is the floor of the result: with 0.25, a half-lit mask value of 0.5 gives 0.25 +
    // 0.75 * 0.5 = 0.625. An umbra of 1 cancels the shadow altogether.
    return umbra + (1 - umbra) * m;
}
