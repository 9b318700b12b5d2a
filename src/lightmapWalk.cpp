#include "lightmapWalk.hpp"

#include <cmath>

#include "HelperLibMath.hpp"

namespace {

// The value at (u, v) of a quantity given at the three corners.
FloatVector3d blendOnTri(const Vertex& A, const Vertex& B, const Vertex& C, float u, float v, const FloatVector3d& X0,
                         const FloatVector3d& X1, const FloatVector3d& X2) {
    const FloatVector2d uv0 = A.uv, uv1 = B.uv, uv2 = C.uv, p(u, v);
    // At C itself the two lines below do not cross.
    if (p == uv2) return X2;
    // Where the line from C through p meets the line through A and B.
    const FloatVector2d I = math.lineIntersection(uv0, uv1, uv2, p);
    // Each share is measured along the axis on which its two ends lie farther
    // apart: on the other, an edge straight up or across leaves a gap of
    // rounding alone (I itself is rounded), and the share would be noise.
    const float r = std::fabs(uv1.x - uv0.x) >= std::fabs(uv1.y - uv0.y) ? (I.x - uv0.x) / (uv1.x - uv0.x)
                                                                         : (I.y - uv0.y) / (uv1.y - uv0.y);
    const FloatVector3d E = X1 * r + X0 * (1 - r);
    const float w = std::fabs(uv2.x - I.x) >= std::fabs(uv2.y - I.y) ? std::fabs((p.x - I.x) / (uv2.x - I.x))
                                                                     : std::fabs((p.y - I.y) / (uv2.y - I.y));
    return X2 * w + E * (1 - w);
}

}  // namespace

FloatVector3d posOnTri(const Vertex& A, const Vertex& B, const Vertex& C, float u, float v) {
    return blendOnTri(A, B, C, u, v, A.pos, B.pos, C.pos);
}

FloatVector3d normalOnTri(const Vertex& A, const Vertex& B, const Vertex& C, float u, float v) {
    return blendOnTri(A, B, C, u, v, A.normal, B.normal, C.normal);
}

Array<Vertex> triangleCorners(Object& mesh) {
    Array<Vertex> corners;
    const int whole = mesh.verticesInUse() / 3 * 3;
    corners.reserve(static_cast<size_t>(whole > 0 ? whole : 0));
    for (int k = 0; k < whole; ++k) corners.push_back(mesh.getVertex(k));
    return corners;
}

bool insideUvTriangle(const Vertex& A, const Vertex& B, const Vertex& C, float x, float y) {
    const float u0 = A.uv.x, v0 = A.uv.y, u1 = B.uv.x, v1 = B.uv.y, u2 = C.uv.x, v2 = C.uv.y;
    // Half the signed areas of (B, C, p), (C, A, p) and (A, B, p).
    const float s1 = 0.5f * ((u1 * v2 - v1 * u2) + x * (v1 - v2) + y * (u2 - u1));
    const float s2 = 0.5f * ((v0 * u2 - u0 * v2) + x * (v2 - v0) + y * (u0 - u2));
    const float s3 = 0.5f * ((u0 * v1 - v0 * u1) + x * (v0 - v1) + y * (u1 - u0));
    const float tolerance = 0.0001f;
    return (s1 > -tolerance && s2 > -tolerance && s3 > -tolerance) ||
           (s1 < tolerance && s2 < tolerance && s3 < tolerance);
}
