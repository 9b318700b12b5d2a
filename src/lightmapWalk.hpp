#pragma once

// The texel walk of the lightmap baker: for one triangle of a mesh, every
// sample point of the triangle's footprint in lightmap coordinates (the base
// uv, clipped to the unit square) with its world-space position and normal
// and the texel it falls in. The lightmap and the shadow masks share it; each
// passes its own texel action. Images are row by row from row 0, which holds
// v = 0; column 0 holds u = 0.

#include "Containers.hpp"
#include "Types.hpp"
#include "lightmapBands.hpp"
#include "objects.hpp"

// The world position (or the vertex normal, not normalised) at the lightmap
// point (u, v) of the triangle A, B, C: blended along the edge A-B where the
// line from C through the point meets it, then from there towards C. The
// point at C's own coordinates gives C's value.
FloatVector3d posOnTri(const Vertex& A, const Vertex& B, const Vertex& C, float u, float v);
FloatVector3d normalOnTri(const Vertex& A, const Vertex& B, const Vertex& C, float u, float v);

// Whether (u, v) lies in the triangle A, B, C of lightmap coordinates, in
// either winding; points on an edge count, within a tolerance of 0.0001.
bool insideUvTriangle(const Vertex& A, const Vertex& B, const Vertex& C, float u, float v);

// The world-space corners of the mesh's whole triangles, three a triangle in
// the mesh's order: a vertex or two after the last whole triangle are left out.
Array<Vertex> triangleCorners(Object& mesh);

// Calls action(position, normal, texel) for every sample of the triangle on a
// width x height image. The grid starts at the footprint's own lower corner and
// steps by one texel's size, in single precision; samples never reach u = 1
// or v = 1, so the last column and row get none from a footprint that spans
// the square. A footprint without width or height gives no samples. With a
// band of rows, only the samples in them: the grid is the same, so they are the
// same samples in the same order.
template <class Action>
void walkTexels(const Vertex& A, const Vertex& B, const Vertex& C, int width, int height, Action action,
                Band rows = Band()) {
    auto low = [](float a, float b, float c) { return a < b ? (a < c ? a : c) : (b < c ? b : c); };
    auto high = [](float a, float b, float c) { return a > b ? (a > c ? a : c) : (b > c ? b : c); };
    float vmin = low(A.uv.y, B.uv.y, C.uv.y), vmax = high(A.uv.y, B.uv.y, C.uv.y);
    float umin = low(A.uv.x, B.uv.x, C.uv.x), umax = high(A.uv.x, B.uv.x, C.uv.x);
    vmin = vmin > 0 ? vmin : 0;
    vmax = vmax < 1 ? vmax : 1;
    umin = umin > 0 ? umin : 0;
    umax = umax < 1 ? umax : 1;
    // Also false for coordinates that are not numbers.
    if (!(vmax > vmin) || !(umax > umin)) return;
    const float du = 1.0f / static_cast<float>(width);
    const float dv = 1.0f / static_cast<float>(height);
    const float lastRow = static_cast<float>(height - 1);
    // The rows grow with v: a footprint wholly outside them has nothing in it.
    if (static_cast<int>(lastRow * vmax) < rows.first || static_cast<int>(lastRow * vmin) >= rows.end) return;
    for (float v = vmin; v < vmax; v += dv) {
        IntVector2d texel;
        texel.y = static_cast<int>(lastRow * v);
        if (texel.y < rows.first) continue;
        if (texel.y >= rows.end) break;
        for (float u = umin; u < umax; u += du) {
            if (!insideUvTriangle(A, B, C, u, v)) continue;
            texel.x = static_cast<int>(static_cast<float>(width - 1) * u);
            action(posOnTri(A, B, C, u, v), normalOnTri(A, B, C, u, v), texel);
        }
    }
}
