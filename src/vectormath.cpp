#include "vectormath.hpp"

#include <cmath>

#include "HelperLibMath.hpp"

double dot(const DoubleVector3d& a, const DoubleVector3d& b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }

DoubleVector3d cross(const DoubleVector3d& a, const DoubleVector3d& b) {
    return DoubleVector3d(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

bool isZero(const DoubleVector3d& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

bool isFinite(const DoubleVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

FloatVector3d toFloat(const DoubleVector3d& v) {
    return FloatVector3d(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

namespace {

DoubleVector3d unit(const DoubleVector3d& v) {
    double len = std::sqrt(dot(v, v));
    return DoubleVector3d(v.x / len, v.y / len, v.z / len);
}

}  // namespace

double intersectRayPlane(DoubleVector3d rayOrigin, DoubleVector3d rayVector, DoubleVector3d planeOrigin,
                         DoubleVector3d planeNormal) {
    double den = dot(rayVector, planeNormal);
    if (den == 0) return -1;
    return -((dot(rayOrigin, planeNormal) - dot(planeOrigin, planeNormal)) / den);
}

double plane_dist(DoubleVector3d planeOrigin, DoubleVector3d planeNormal, DoubleVector3d point) {
    double t = -dot(point - planeOrigin, planeNormal) / dot(planeNormal, planeNormal);
    DoubleVector3d foot = point + t * planeNormal;
    return (foot - point).magnitude();
}

double intersectRaySphere(DoubleVector3d rayOrigin, DoubleVector3d rayVector, DoubleVector3d sphereCenter,
                          double sphereRadius) {
    DoubleVector3d q = sphereCenter - rayOrigin;
    double c = q.magnitude();
    double v = dot(q, rayVector);
    double d = sphereRadius * sphereRadius - (c * c - v * v);
    if (d < 0) return -1;
    return v - std::sqrt(d);
}

namespace {

// The angle between two unit vectors. Their dot product can round to just
// past -1 or 1 (a point on an edge sees its two corners exactly opposite),
// which acos would turn into NaN; NaN itself stays NaN.
double angleBetween(const DoubleVector3d& u, const DoubleVector3d& v) {
    double cosine = dot(u, v);
    if (cosine < -1) cosine = -1;
    if (cosine > 1) cosine = 1;
    return std::acos(cosine);
}

}  // namespace

// Degenerate input (a corner under the point, a zero-area triangle) gives NaN angles and so false.
bool CheckPointInTriangle(DoubleVector3d point, DoubleVector3d a, DoubleVector3d b, DoubleVector3d c) {
    DoubleVector3d ua = unit(point - a), ub = unit(point - b), uc = unit(point - c);
    double total = 0;
    total += angleBetween(ua, ub);
    total += angleBetween(ub, uc);
    total += angleBetween(uc, ua);
    return std::fabs(total - 6.2831853) <= 0.005;
}

namespace {

// For a point outside the triangle the three directions to the corners lie within half a turn, so
// the angle sum is twice the largest angle between two of them, the one under which the point sees
// an edge. The angle sum passes when that angle reaches this many radians.
const double edgeAngleLimit = (6.2831853 - 0.005) / 2;

}  // namespace

bool pointInTriangleOnPlane(const DoubleVector3d& point, const DoubleVector3d& a, const DoubleVector3d& b,
                            const DoubleVector3d& c) {
    const DoubleVector3d pa = point - a, pb = point - b, pc = point - c;
    // A corner under the point has no direction (the angle sum is not a number there).
    if (isZero(pa) || isZero(pb) || isZero(pc)) return false;
    const DoubleVector3d n = cross(b - a, c - a);
    // The point on the inner side of all three edges; a triangle without area has no inside.
    const bool sided = !isZero(n);
    if (sided && dot(cross(b - a, pa), n) >= 0 && dot(cross(c - b, pb), n) >= 0 && dot(cross(a - c, pc), n) >= 0)
        return true;
    static const double edgeCosineLimit = std::cos(edgeAngleLimit);
    const DoubleVector3d ua = unit(pa), ub = unit(pb), uc = unit(pc);
    return dot(ua, ub) <= edgeCosineLimit || dot(ub, uc) <= edgeCosineLimit || dot(uc, ua) <= edgeCosineLimit;
}

DoubleVector3d closestPointOnLine(DoubleVector3d& a, DoubleVector3d& b, DoubleVector3d& p) {
    DoubleVector3d ab = b - a;
    double d = ab.magnitude();
    DoubleVector3d v(ab.x / d, ab.y / d, ab.z / d);
    double t = dot(v, p - a);
    if (t < 0) return a;
    if (t > d) return b;
    return a + v * t;
}

DoubleVector3d closestPointOnTriangle(DoubleVector3d a, DoubleVector3d b, DoubleVector3d c, DoubleVector3d p) {
    DoubleVector3d rab = closestPointOnLine(a, b, p);
    DoubleVector3d rbc = closestPointOnLine(b, c, p);
    DoubleVector3d rca = closestPointOnLine(c, a, p);
    double dab = (p - rab).magnitude();
    double dbc = (p - rbc).magnitude();
    double dca = (p - rca).magnitude();
    DoubleVector3d best = rab;
    double min = dab;
    if (dbc < min) {
        best = rbc;
        min = dbc;
    }
    if (dca < min) best = rca;
    return best;
}

bool CheckPointInSphere(DoubleVector3d point, DoubleVector3d sphereCenter, double sphereRadius) {
    return (point - sphereCenter).magnitude() <= sphereRadius;
}

DoubleVector3d tangentPlaneNormalOfEllipsoid(DoubleVector3d point, DoubleVector3d eOrigin, DoubleVector3d eRadius) {
    DoubleVector3d q = point - eOrigin;
    DoubleVector3d n(q.x / (eRadius.x * eRadius.x), q.y / (eRadius.y * eRadius.y), q.z / (eRadius.z * eRadius.z));
    return unit(n);
}

int classifyPoint(DoubleVector3d point, DoubleVector3d planeOrigin, DoubleVector3d planeNormal) {
    // The band is the float 0.001 widened, as the collision code has always used it.
    const double band = static_cast<double>(0.001f);
    double d = dot(planeOrigin - point, planeNormal);
    if (d < -band) return 16;
    if (d > band) return 1;
    return 256;
}

bool castRay(const FloatVector3d& direction, const FloatVector3d& origin, FloatVector3d a, FloatVector3d b,
             FloatVector3d c) {
    return rayTriangleDistance(direction, origin, a, b, c) > 0;
}

float rayTriangleDistance(const FloatVector3d& direction, const FloatVector3d& origin, FloatVector3d a, FloatVector3d b,
                          FloatVector3d c) {
    FloatVector3d e1 = (a - b).normalized();
    FloatVector3d e2 = (c - b).normalized();
    FloatVector3d n = math.crossProduct(e1, e2).normalized();
    float t = static_cast<float>(
        intersectRayPlane(DoubleVector3d(origin), DoubleVector3d(direction), DoubleVector3d(a), DoubleVector3d(n)));
    // Rejects hits behind or at the origin, the parallel -1 and NaN alike.
    if (!(t > 0)) return 0;
    FloatVector3d hit(origin.x + direction.x * t, origin.y + direction.y * t, origin.z + direction.z * t);
    return pointInTriangleOnPlane(DoubleVector3d(hit), DoubleVector3d(a), DoubleVector3d(b), DoubleVector3d(c)) ? t : 0;
}

bool Box3d::intersect(const FloatVector3d& origin, const FloatVector3d& direction) const {
    if (minX < origin.x && origin.x < maxX && minY < origin.y && origin.y < maxY && minZ < origin.z && origin.z < maxZ)
        return true;
    // Two triangles per face, faces in the order z = minZ, x = maxX, y = maxY, y = minY, z = maxZ, x = minX.
    const FloatVector3d faces[12][3] = {
        {{minX, minY, minZ}, {maxX, minY, minZ}, {maxX, maxY, minZ}},
        {{minX, minY, minZ}, {maxX, maxY, minZ}, {minX, maxY, minZ}},
        {{maxX, minY, minZ}, {maxX, minY, maxZ}, {maxX, maxY, maxZ}},
        {{maxX, minY, minZ}, {maxX, maxY, maxZ}, {maxX, maxY, minZ}},
        {{minX, maxY, minZ}, {maxX, maxY, minZ}, {maxX, maxY, maxZ}},
        {{minX, maxY, minZ}, {maxX, maxY, maxZ}, {minX, maxY, maxZ}},
        {{minX, minY, minZ}, {maxX, minY, minZ}, {maxX, minY, maxZ}},
        {{minX, minY, minZ}, {maxX, minY, maxZ}, {minX, minY, maxZ}},
        {{minX, minY, maxZ}, {maxX, minY, maxZ}, {maxX, maxY, maxZ}},
        {{minX, minY, maxZ}, {maxX, maxY, maxZ}, {minX, maxY, maxZ}},
        {{minX, minY, minZ}, {minX, minY, maxZ}, {minX, maxY, maxZ}},
        {{minX, minY, minZ}, {minX, maxY, maxZ}, {minX, maxY, minZ}},
    };
    for (const auto& f : faces)
        if (castRay(direction, origin, f[0], f[1], f[2])) return true;
    return false;
}
