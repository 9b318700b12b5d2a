/*
 * Does the engine's scalar, vector and angle arithmetic in single precision, mostly widening to
 * double for the library call and narrowing the result. Angles in degrees go through radiansOf on
 * the way in, and the overloads hand their work to a few basic forms such as the component
 * versions of distance, dotProduct and crossProduct. The methods keep no state and may be called
 * in any order. Few of them test for zero lengths, so a degenerate input usually comes out as NaN
 * unless the method answers that case itself.
 */
#include "HelperLibMath.hpp"

#include <cmath>

// The constexpr constructor has this object initialised before any run-time initialisation, so
// constructors of globals in other source files can already use it.
Math math;

namespace {

const double degToRad = 0.0174532925;
const double radToDeg = 57.29577957855229;
// The 2D angle routines convert with this older factor; callers tuned against it.
const double radToDegCoarse = 180.0 / 3.14159265;

// Degrees to radians, rounded to float on the way: the single-precision fidelity every rotation has.
double radiansOf(float degrees) { return static_cast<float>(degrees * degToRad); }

// The whole part of x, kept modulo 256 as a byte; values without a whole part give 0.
unsigned char wrapByte(float x) {
    if (!std::isfinite(x)) return 0;
    // The remainder keeps the sign of x, so a negative one is moved up by 256 to fit a byte: 300.7
    // gives 44, and -3.5 gives -3 and then 253.
    double t = std::fmod(std::trunc(static_cast<double>(x)), 256.0);
    if (t < 0) t += 256.0;
    return static_cast<unsigned char>(t);
}

// Unsigned angle between two directions, 0 to 180, the same for (a, b) and (b, a). Callers that
// need a full turn mirror it themselves from the signs of the components.
float angleBetween(FloatVector2d a, FloatVector2d b) {
    float cosine = (a.x * b.x + a.y * b.y) / (a.magnitude() * b.magnitude());
    return static_cast<float>(std::acos(static_cast<double>(cosine)) * radToDegCoarse);
}

}  // namespace

// Inside the class a bare cos, sqrt or abs names the member, and cos and sin take degrees there,
// which is why the library functions are written with std::.
float Math::cos(float a) const { return cosDegrees(a); }
float Math::sin(float a) const { return sinDegrees(a); }
float Math::cosDegrees(float a) const { return static_cast<float>(std::cos(radiansOf(a))); }
float Math::sinDegrees(float a) const { return static_cast<float>(std::sin(radiansOf(a))); }
float Math::tanDegrees(float a) const { return static_cast<float>(std::tan(radiansOf(a))); }
float Math::cosRadians(float t) const { return static_cast<float>(std::cos(static_cast<double>(t))); }
float Math::sinRadians(float t) const { return static_cast<float>(std::sin(static_cast<double>(t))); }
float Math::arccosDegrees(float x) const { return static_cast<float>(std::acos(static_cast<double>(x)) * radToDeg); }
float Math::arcsinDegrees(float x) const { return static_cast<float>(std::asin(static_cast<double>(x)) * radToDeg); }
float Math::arctanDegrees(float x) const { return static_cast<float>(std::atan(static_cast<double>(x)) * radToDeg); }
// Takes y first, like the library function. Both signs count, so (1, -1) gives 135, where
// arctanDegrees of the ratio -1 gives -45.
float Math::arctan2Degrees(float y, float x) const {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)) * radToDeg);
}
float Math::arccosRadians(float x) const { return static_cast<float>(std::acos(static_cast<double>(x))); }
float Math::arcsinRadians(float x) const { return static_cast<float>(std::asin(static_cast<double>(x))); }
float Math::arctanRadians(float x) const { return static_cast<float>(std::atan(static_cast<double>(x))); }
float Math::arctan2Radians(float y, float x) const {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

float Math::abs(float x) const { return std::fabs(x); }
float Math::pow(float x, float y) const {
    return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y)));
}
float Math::floor(float x) const { return std::floor(x); }
float Math::ceil(float x) const { return std::ceil(x); }
float Math::sqrt(float x) const { return std::sqrt(x); }
float Math::ln(float x) const { return static_cast<float>(std::log(static_cast<double>(x))); }
float Math::maximum(float a, float b) const { return a > b ? a : b; }
float Math::minimum(float a, float b) const { return a < b ? a : b; }

float Math::distance(POS_3D a, POS_3D b) const { return distance(a.x, a.y, a.z, b.x, b.y, b.z); }
float Math::distance(POS_3D a, float x, float y, float z) const { return distance(a.x, a.y, a.z, x, y, z); }
// The length in the xy plane is rounded to float and squared again before z joins, so the last
// bits may differ from a single sum of three squares. For differences 3, 4 and 12, h is 5 and the
// result 13.
float Math::distance(float x1, float y1, float z1, float x2, float y2, float z2) const {
    float dx = x1 - x2, dy = y1 - y2, dz = z1 - z2;
    float h = std::sqrt(dx * dx + dy * dy);
    return std::sqrt(h * h + dz * dz);
}
float Math::distance(POS_2D a, POS_2D b) const { return distance(a.x, a.y, b.x, b.y); }
float Math::distance(float x1, float y1, float x2, float y2) const {
    float dx = x1 - x2, dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}
float Math::length(FloatVector2d v) const { return std::sqrt(v.x * v.x + v.y * v.y); }
float Math::magnitude(FloatVector2d v) const { return std::sqrt(v.x * v.x + v.y * v.y); }
float Math::magnitude(FloatVector3d v) const { return std::sqrt((v.x * v.x + v.y * v.y) + v.z * v.z); }
float Math::magnitude(GLubyteVector3d v) const {
    return magnitude(FloatVector3d(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)));
}

// Compares the projections of p and of the plane's point on the normal, then divides by the
// normal's length. With plane point (0, 0, 2), normal (0, 0, 2) and p (1, 1, 5) that is (10 - 4) /
// 2 = 3.
float Math::distanceSigned(Plane3d pl, FloatVector3d p) const {
    FloatVector3d n = pl.normal;
    return (dotProduct(p, n) - dotProduct(pl.point, n)) / magnitude(n);
}
float Math::distance(Plane3d pl, FloatVector3d p) const {
    FloatVector3d n = pl.normal;
    return std::fabs(dotProduct(p, n) - dotProduct(pl.point, n)) / magnitude(n);
}

float Math::dotProduct(FloatVector2d a, FloatVector2d b) const { return a.x * b.x + a.y * b.y; }
float Math::dotProduct(FloatVector3d a, FloatVector3d b) const { return (a.x * b.x + a.y * b.y) + a.z * b.z; }
float Math::dotProduct(FloatVector4d a, FloatVector4d b) const {
    return ((a.x * b.x + a.y * b.y) + a.z * b.z) + a.w * b.w;
}
FloatVector3d Math::crossProduct(FloatVector3d a, FloatVector3d b) const {
    return FloatVector3d(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
// The cross product's length is the area of the parallelogram on the two edges, hence the half.
// The order of the corners does not matter, and corners on one line give 0.
float Math::area(FloatVector3d a, FloatVector3d b, FloatVector3d c) const {
    return 0.5f * magnitude(crossProduct(b - a, c - a));
}

bool Math::intersectRayTriangle(float* t, float* u, float* v, FloatVector3d* origin, FloatVector3d* direction,
                                FloatVector3d* cornerA, FloatVector3d* cornerB, FloatVector3d* cornerC) const {
    const FloatVector3d e1 = *cornerB - *cornerA;
    const FloatVector3d e2 = *cornerC - *cornerA;
    const FloatVector3d s = *origin - *cornerA;
    const FloatVector3d p = crossProduct(*direction, e2);
    const FloatVector3d q = crossProduct(s, e1);
    // The determinant's sign depends on which face the ray meets; dividing by it cancels that
    // sign. For corners (0,0,0), (1,0,0), (0,1,0), origin (0.25, 0.25, 1) and direction (0, 0, -1)
    // it is 1, giving t = 1 and u = v = 0.25. A direction twice as long halves t and leaves u and
    // v alone.
    const float inverse = 1.0f / dotProduct(p, e1);
    *t = dotProduct(q, e2) * inverse;
    *u = dotProduct(p, s) * inverse;
    *v = dotProduct(q, *direction) * inverse;
    // All three outputs are written on a miss too, so they mean a hit only when this is true.
    return *u >= 0 && *v >= 0 && *u + *v <= 1;
}

FloatVector3d Math::normalize(FloatVector3d v) const { return v * (1.0f / magnitude(v)); }
FloatVector3d Math::normalize(int n, FloatVector3d v) const { return normalize(static_cast<float>(n), v); }
// Scales v to length n, keeping its direction for positive n: (3, 4, 0) with n = 10 becomes (6, 8,
// 0). v must not be the zero vector.
FloatVector3d Math::normalize(float n, FloatVector3d v) const { return v * (n / magnitude(v)); }

GLubyteVector3d Math::normalize(GLubyteVector3d v) const {
    // Length 1 gives factor 1 and anything longer gives 0. For the zero vector the factor is
    // infinite, the products are NaN, and wrapByte turns them into 0.
    float whole = std::trunc(1.0f / magnitude(v));
    GLubyteVector3d out;
    out.x = wrapByte(v.x * whole);
    out.y = wrapByte(v.y * whole);
    out.z = wrapByte(v.z * whole);
    return out;
}
GLubyteVector3d Math::normalize(int n, GLubyteVector3d v) const {
    // Here the factor keeps its fraction and only the products are cut to whole numbers: (3, 4, 0)
    // with n = 255 has factor 51 and gives (153, 204, 0).
    float f = static_cast<float>(n) / magnitude(v);
    GLubyteVector3d out;
    out.x = wrapByte(v.x * f);
    out.y = wrapByte(v.y * f);
    out.z = wrapByte(v.z * f);
    return out;
}

FloatVector3d Math::toNormal(FloatVector3d a, FloatVector3d b, FloatVector3d c) const {
    // Both edges start at b, which makes the product point away from the viewer of
    // counter-clockwise corners; the minus below turns it back. Corners (0,0,0), (1,0,0), (0,1,0)
    // give (0, 0, 1).
    FloatVector3d n = crossProduct(a - b, c - b);
    return -(n / magnitude(n));
}
// With the origin as third corner the result is the direction of a x b.
FloatVector3d Math::toNormal(FloatVector3d a, FloatVector3d b) const { return toNormal(a, b, FloatVector3d(0, 0, 0)); }

FloatVector2d Math::toNormal(FloatVector2d a, FloatVector2d b) const {
    float theta = angleBetween(a, b);
    // Mirroring leaves the cosine as it is and flips the sine, so these two tests only decide the
    // sign of the result's y; when both apply they cancel.
    if (a.x < 0) theta = 360 - theta;
    if (b.y < 0) theta = 360 - theta;
    return FloatVector2d(-cosDegrees(theta), sinDegrees(theta)).normalized();
}

float Math::vectorToAngle(FloatVector2d a, FloatVector2d b) const {
    float theta = angleBetween(a, b);
    // The tests are on b.x and a.y, the other way round from the 2D toNormal. For a = (0, 1) and b
    // = (-1, 0) the 90 between them becomes 270.
    if (b.x < 0) theta = 360 - theta;
    if (a.y < 0) theta = 360 - theta;
    return theta;
}

float Math::vectorToAngleDegrees(FloatVector2d v) const {
    // v is a copy, so the caller's vector keeps its length.
    v.normalize();
    double x = v.x, y = v.y;
    // Each quadrant measures from its nearest x axis direction, so (-1, -1) gives 180 + 45 = 225
    // and (1, -1) gives 360 - 45 = 315. The axes follow separately and return exact values.
    if (x > 0 && y > 0) return static_cast<float>(std::acos(x) * radToDeg);
    if (x < 0 && y > 0) return static_cast<float>(180 - std::asin(y) * radToDeg);
    if (x < 0 && y < 0) return static_cast<float>(180 + std::asin(-y) * radToDeg);
    if (x > 0 && y < 0) return static_cast<float>(360 - std::acos(x) * radToDeg);
    if (x > 0 && y == 0) return 0;
    if (x == 0 && y > 0) return 90;
    if (x < 0 && y == 0) return 180;
    if (x == 0 && y < 0) return 270;
    return 0;
}

FloatVector2d Math::rotToNormal(float a) const { return FloatVector2d(cosDegrees(a - 90), sinDegrees(a - 90)); }

float Math::clampAngleDegrees(float a) const {
    if (!std::isfinite(a)) return 0;
    // Take whole turns off with one exact remainder: stepping by 360 stops changing a float above 2^33
    // and would never end. Below 2^27 every step is exact, so the result is the same as stepping.
    a = std::fmod(a, 360.0f);
    if (a > 0 && a < 360) return a;
    if (a < 0) {
        // -450 arrives here as -90 and leaves as 270. A tiny negative angle rounds to exactly 360
        // in this sum, fails the next test and becomes 0, which keeps 360 out of the result.
        a += 360;
        if (a > 0 && a < 360) return a;
    }
    return 0;
}

FloatVector3d Math::degreesToNormal(FloatVector3d r) const {
    float c = clampAngleDegrees(r.x);
    float s = 1, p = r.x;
    // Past 90 the pitch is measured from the opposite direction and the sign s makes up for the
    // half turn. Pitch 120 has p = -60 and t = 240, so y is 0.866.
    if (c > 90) {
        s = -1;
        p = r.x - 180;
    }
    float t = 180 - p;
    float y = s * sinDegrees(t);
    // Horizontal length, kept positive; facing backwards is expressed by the half turn added to
    // the heading in q. Pitch 120 at heading 0 thus gives (0, 0.866, 0.5), over the top and
    // behind.
    float h = abs(s * cosDegrees(t));
    float q = (c > 90 && c < 270) ? r.y + 180 : r.y;
    float u = 270 - q;
    FloatVector3d v(h * cosDegrees(u), y, h * sinDegrees(u));
    return v / v.magnitude();
}

FloatVector3d Math::rayToAngle(FloatVector3d, FloatVector3d) const { return FloatVector3d(0, 0, 0); }

// Heading of the direction from `from` to `to`, in the same convention as vectorToAngleDegrees.
float Math::rayToAngle(FloatVector2d from, FloatVector2d to) const {
    FloatVector2d d = (to - from).normalized();
    float theta = static_cast<float>(std::asin(static_cast<double>(d.y)) * radToDegCoarse);
    // A NaN would fail both comparisons below and be returned as the heading.
    if (std::isnan(theta)) return 0;
    if (d.x < 0) return 180 - theta;
    return theta < 0 ? theta + 360 : theta;
}

FloatVector2d Math::closestPointOnALine(FloatVector2d a, FloatVector2d b, FloatVector2d p) const {
    // Vertical and horizontal lines are answered first, because the slope m or its reciprocal
    // would divide by zero below.
    if (a.x - b.x == 0) return FloatVector2d(a.x, p.y);
    if (a.y - b.y == 0) return FloatVector2d(p.x, a.y);
    float m = (a.y - b.y) / (a.x - b.x);
    // Where y = m(x - a.x) + a.y meets the perpendicular through p, whose slope is -1/m. For a =
    // (0, 0), b = (1, 1), p = (2, 0) this is 2 / 2 = 1, so the foot is (1, 1).
    float x = (m * a.x + p.x / m + p.y - a.y) / (m + 1 / m);
    float y = (x - a.x) * m + a.y;
    return FloatVector2d(x, y);
}

FloatVector2d Math::lineIntersection(FloatVector2d a, FloatVector2d b, FloatVector2d c, FloatVector2d d) const {
    float den = (b.y - a.y) * (c.x - d.x) - (a.x - b.x) * (d.y - c.y);
    if (den == 0) return FloatVector2d(0, 0);
    // Cramer's rule on the two line equations. Lines (0,0)-(2,2) and (0,2)-(2,0) have den -8, c1 0
    // and c2 4, which gives (1, 1).
    float c1 = a.y * b.x - a.x * b.y;
    float c2 = c.y * d.x - c.x * d.y;
    return FloatVector2d(((a.x - b.x) * c2 - (c.x - d.x) * c1) / den, (c1 * (d.y - c.y) - (b.y - a.y) * c2) / den);
}

bool Math::point_in_rect() const { return true; }

// These free functions take radians, unlike Math::cos and Math::sin, so a call cannot be moved
// from one to the other without converting the angle.
float tcost(float t) { return static_cast<float>(std::cos(static_cast<double>(t))); }
float tsint(float t) { return static_cast<float>(std::sin(static_cast<double>(t))); }
float ttant(float t) { return static_cast<float>(std::tan(static_cast<double>(t))); }
float tabst(float x) { return std::fabs(x); }
float tpowt(float x, float y) { return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y))); }
float tceilt(float x) { return std::ceil(x); }
float tfloort(float x) { return std::floor(x); }
float tsqrtt(float x) { return std::sqrt(x); }
float tlnt(float x) { return static_cast<float>(std::log(static_cast<double>(x))); }
