/*
 * Pins the value types down to single bits where rounding or raw file layout depends on them, and
 * with a tolerance elsewhere. Compile-time assertions guard the layouts, while the tests build
 * small values and check defaults, comparisons, arithmetic, box growth and distances. Several
 * expectations record rules that differ from the usual mathematical meaning, such as a less-than
 * that is no ordering. The tests share only constants and a box helper, so they can run in any
 * order.
 */
#include "Types.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

// Unequal even to itself, which shows whether a comparison passes by finding a match or by finding
// no violation.
const float nanf = std::numeric_limits<float>::quiet_NaN();

TEST(Types, DefaultsAreZeroAndColourIsWhite) {
    FloatVector3d v;
    EXPECT_EQ(v, FloatVector3d(0, 0, 0));
    EXPECT_EQ(FloatVector2d(), FloatVector2d(0, 0));
    DoubleVector3d d;
    EXPECT_EQ(d.x + d.y + d.z, 0.0);
    Color c;
    EXPECT_EQ(c, Color(1, 1, 1, 1));
    Box3d b;
    // False flags mean no point has been added, so the zero bounds are not yet a real extent.
    EXPECT_FALSE(b.setX || b.setY || b.setZ);
    EXPECT_EQ(b.minX + b.maxX + b.minY + b.maxY + b.minZ + b.maxZ, 0.0f);
    IntVector2d i;
    GLubyteVector3d g;
    EXPECT_EQ(i.x + i.y + g.x + g.y + g.z, 0);
}

// Records holding these are copied to and from files raw.
static_assert(std::is_trivially_copyable<FloatVector4d>::value, "raw copy");
static_assert(std::is_trivially_copyable<Box3d>::value, "raw copy");
static_assert(std::is_trivially_copyable<Matrix4d4d>::value, "raw copy");
static_assert(sizeof(Matrix4d4d) == 64, "16 floats and nothing else");

TEST(Types, FloatVector4dIs32BytesWithLeadingUnusedBlock) {
    static_assert(sizeof(FloatVector4d) == 32, "raw file form");
    EXPECT_EQ(offsetof(FloatVector4d, x), 16u);

    unsigned char zeros[32] = {};
    FloatVector4d fresh;
    // Comparing all 32 bytes also covers the unused block, whose contents would otherwise reach
    // the files uninitialised.
    EXPECT_EQ(std::memcmp(&fresh, zeros, 32), 0);

    FloatVector4d v(1, 2, 3, 4);
    unsigned char raw[32];
    std::memcpy(raw, &v, 32);
    // The constructor that takes values must clear the leading 16 bytes too.
    EXPECT_EQ(std::memcmp(raw, zeros, 16), 0);
    float xyzw[4];
    std::memcpy(xyzw, raw + 16, 16);
    EXPECT_EQ(xyzw[0], 1.0f);
    EXPECT_EQ(xyzw[3], 4.0f);
}

// One smaller component is enough: (3, 3, 2) is less than (3, 3, 3) through z alone. Sorting or an
// ordered container needs a different comparison.
TEST(Types, FloatVector3dLessThanIsAnyComponent) {
    struct Case {
        FloatVector3d a, b;
        bool less;
    } cases[] = {
        {{1, 5, 5}, {2, 0, 0}, true},
        {{2, 0, 0}, {1, 5, 5}, true},  // both ways true: not an ordering
        {{1, 1, 1}, {1, 1, 1}, false},
        {{3, 3, 2}, {3, 3, 3}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.a < c.b, c.less) << c.a.x << " " << c.a.y << " " << c.a.z;
}

TEST(Types, FloatVector3dScalarComparisons) {
    FloatVector3d v(1, 2, 3);
    EXPECT_TRUE(v < 3.0f);  // the largest component itself passes
    EXPECT_FALSE(v < 2.5f);
    // The scalar less-than asks that no component be greater than the limit. NaN is not greater
    // than 1, so it passes.
    EXPECT_TRUE(FloatVector3d(nanf, 0, 0) < 1.0f);
    EXPECT_TRUE(v > 0);
    // Greater-than is strict and needs every component: 2 and 3 exceed 1, but x equals it.
    EXPECT_FALSE(v > 1);
    EXPECT_FALSE(FloatVector3d(2, 2, 2) != 2.0f);
    EXPECT_TRUE(FloatVector3d(2, 2, nanf) != 2.0f);
    EXPECT_FALSE(FloatVector3d(nanf, 0, 0) == FloatVector3d(nanf, 0, 0));
}

TEST(Types, FloatVector3dArithmetic) {
    FloatVector3d a(1, 2, 3), b(4, 5, 6);
    EXPECT_EQ(a * b, FloatVector3d(4, 10, 18));  // per component, not a dot product
    EXPECT_EQ(b / a, FloatVector3d(4, 2.5f, 2));
    // The cross product, with a on the left: x = 2 * 6 - 3 * 5 = -3, y = 3 * 4 - 1 * 6 = 6, z = 1
    // * 5 - 2 * 4 = -3. Swapping the operands flips the signs.
    EXPECT_EQ(a % b, FloatVector3d(-3, 6, -3));
    EXPECT_EQ(a + 1.0f, FloatVector3d(2, 3, 4));

    FloatVector3d neg = -FloatVector3d();
    // Negation gives -0.0, which subtracting from zero would not. The equality below cannot see
    // this, because -0.0 equals 0.0.
    EXPECT_TRUE(std::signbit(neg.x) && std::signbit(neg.y) && std::signbit(neg.z));
    EXPECT_EQ(neg, FloatVector3d());

    // /= multiplies by the reciprocal while / divides: the two round differently.
    FloatVector3d q(5, 5, 5);
    q /= 3.0f;
    EXPECT_EQ(q.x, 5.0f * (1.0f / 3.0f));
    EXPECT_NE(q.x, (FloatVector3d(5, 5, 5) / 3.0f).x);

    // A double factor is applied in double and rounded back.
    FloatVector3d t = FloatVector3d(0.1f, 0, 0) * 3.0;
    EXPECT_EQ(t.x, static_cast<float>(static_cast<double>(0.1f) * 3.0));

    FloatVector3d n(3, 0, 4);
    n.normalize();
    EXPECT_FLOAT_EQ(n.magnitude(), 1.0f);
    FloatVector3d zero;
    // Normalising divides 0 by a length of 0, so a caller that may hold a zero vector has to check
    // first.
    EXPECT_TRUE(std::isnan(zero.normalized().x));
}

TEST(Types, DoubleVector3dNormalizedIsSinglePrecision) {
    DoubleVector3d n = DoubleVector3d(1, 1, 1).normalized();
    EXPECT_EQ(n.x, static_cast<double>(1.0f / std::sqrt(3.0f)));
    EXPECT_NE(n.x, 1.0 / std::sqrt(3.0));
    // The squared length is taken from the double components and rounded once, not summed from the
    // rounded floats: for (0.1, 0.2, 0.3) the two differ in the last bit.
    DoubleVector3d d(0.1, 0.2, 0.3);
    float len = std::sqrt(static_cast<float>((0.1 * 0.1 + 0.2 * 0.2) + 0.3 * 0.3));
    // Each component is rounded to float before the division, and the float quotient is then
    // widened.
    EXPECT_EQ(d.normalized().x, static_cast<double>(0.1f / len));
    EXPECT_EQ(d.normalized().z, static_cast<double>(0.3f / len));
    EXPECT_DOUBLE_EQ(DoubleVector3d(0, 3, 4).magnitude(), 5.0);
}

TEST(Types, MixedFloatDoubleArithmeticStaysDouble) {
    DoubleVector3d d(0.1, 0, 0);
    FloatVector3d f(0.1f, 0, 0);
    // In float both operands would be the same 0.1f and the difference would be 0. In double the
    // rounding error of 0.1f remains.
    EXPECT_EQ((d - f).x, 0.1 - static_cast<double>(0.1f));
    EXPECT_EQ((f - d).x, static_cast<double>(0.1f) - 0.1);
    EXPECT_EQ((d + f).x, 0.1 + static_cast<double>(0.1f));

    FloatVector4d v(1, 2, 3, 7);
    v -= DoubleVector3d(0.5, 0.5, 0.5);
    EXPECT_EQ(v.x, 0.5f);
    // Subtracting a three-component vector leaves w alone, whereas the division below scales all
    // four: 7 / 2 = 3.5.
    EXPECT_EQ(v.w, 7.0f);
    v /= 2.0f;
    EXPECT_EQ(v.w, 3.5f);
}

TEST(Types, Box3dGrowsFromFirstPointNotFromZero) {
    Box3d b;
    FloatVector4d p1(5, 6, 7, 1), p2(1, 9, 7, 1);
    b += p1;
    b += p2;
    EXPECT_TRUE(b.setX && b.setY && b.setZ);
    // The first point sets both bounds to 5 and the second lowers the minimum to 1. Growing from
    // the zero defaults would have left 0 here.
    EXPECT_EQ(b.minX, 1);
    EXPECT_EQ(b.maxX, 5);
    EXPECT_EQ(b.minY, 6);
    EXPECT_EQ(b.maxY, 9);
    EXPECT_EQ(b.minZ, 7);
    EXPECT_EQ(b.maxZ, 7);
}

TEST(Types, Box3dUnionIgnoresSetFlags) {
    Box3d other;
    other += FloatVector4d(2, 2, 2, 1);
    other += FloatVector4d(3, 3, 3, 1);
    Box3d b;
    b += other;
    // The untouched box takes part with its zero bounds: min(0, 2) = 0 and max(0, 3) = 3. To unite
    // boxes without the origin, start from a copy of the first.
    EXPECT_EQ(b.minX, 0);
    EXPECT_EQ(b.maxX, 3);
    EXPECT_EQ(b.minZ, 0);
    EXPECT_FALSE(b.setX);
}

// Writes the bounds directly and leaves the set flags false, so the distance tests also show that
// those methods work from the bounds alone.
Box3d unitBox() {
    Box3d b;
    b.maxX = b.maxY = b.maxZ = 1;
    return b;
}

TEST(Types, Box3dInsideAndCornerDistances) {
    Box3d b = unitBox();
    EXPECT_TRUE(b.inside(FloatVector3d(1, 0.5f, 0)));  // faces count as inside
    EXPECT_FALSE(b.inside(FloatVector3d(1.01f, 0.5f, 0.5f)));
    FloatVector3d centre(0.5f, 0.5f, 0.5f);
    // Distances go to the corners, not the faces. All eight are sqrt(3 * 0.25) from the centre, so
    // closest and average agree.
    EXPECT_FLOAT_EQ(b.closestDistance(centre), std::sqrt(0.75f));
    EXPECT_FLOAT_EQ(b.averageDistance(centre), std::sqrt(0.75f));
    EXPECT_FLOAT_EQ(b.closestDistance(FloatVector3d(2, 1, 0)), 1.0f);
}

TEST(Types, Box3dPlaneDistancesSkipCornersOnThePlane) {
    Box3d b = unitBox();
    // Plane z = 0: corner 1 (maxX, maxY, minZ) lies on it and pins the unsigned result to 0.
    Plane3d floor{FloatVector3d(0, 0, 1), FloatVector3d(0, 0, 0)};
    EXPECT_EQ(b.closestDistance(floor), 0.0f);
    // Plane z = 1: corner 1 is 1 away; the later corners on the plane never replace it.
    Plane3d top{FloatVector3d(0, 0, 2), FloatVector3d(0, 0, 1)};
    // The normal has length 2 and yet the result is 1, so the length is divided out.
    EXPECT_FLOAT_EQ(b.closestDistance(top), 1.0f);
    // Signed: everything behind the plane gives the first corner's (negative) distance.
    Plane3d above{FloatVector3d(0, 0, 1), FloatVector3d(0, 0, 5)};
    // Corners lie at -5 and -4; the answer is the first one's, not the nearest.
    EXPECT_FLOAT_EQ(b.closestDistanceSigned(above), -5.0f);
    // Signed with corners on both sides: the smallest positive one.
    Plane3d mid{FloatVector3d(0, 0, 1), FloatVector3d(0, 0, 0.25f)};
    // Corners lie at -0.25 and 0.75, and the nearer negative one is passed over.
    EXPECT_FLOAT_EQ(b.closestDistanceSigned(mid), 0.75f);
}

TEST(Types, SmallRecords) {
    Ray2d r{0, 0, 2, 4};
    EXPECT_EQ(r.posAlong(0.5f), FloatVector2d(1, 2));
    EXPECT_FLOAT_EQ(r.length(), std::sqrt(20.0f));
    EXPECT_TRUE(Color(1, 1, 1, 0.5f) != Color());
    Ray3d a{1, 2, 3, 4, 5, 6}, b = a;
    EXPECT_TRUE(a == b);
    b.z2 = 7;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE((IntVector3d{1, 1, 1} < IntVector3d{2, 2, 2}));
    // Unlike the float vector, every component must be smaller here, and 3 < 2 fails.
    EXPECT_FALSE((IntVector3d{1, 3, 1} < IntVector3d{2, 2, 2}));
    Space2D s, t;
    t.y2 = 1;
    EXPECT_TRUE(s != t);
}

}  // namespace
