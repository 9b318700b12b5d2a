/*
 * Pins down the numeric behaviour of the shared math object: constants, trigonometry in degrees,
 * distances, normals, angle reduction and intersections. The tests call it on small inputs whose
 * answers can be worked out by hand. Exact comparison is used where the very float matters, a
 * tolerance where rounding may differ. Tables of cases put edge inputs such as NaN, infinity and
 * zero vectors beside ordinary ones.
 */
#include "HelperLibMath.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const float inf = std::numeric_limits<float>::infinity();
const float nanf = std::numeric_limits<float>::quiet_NaN();

void expectNear(const FloatVector3d& v, float x, float y, float z, float tol = 1e-5f) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

TEST(Math, PiIsTheNearestFloat) {
    EXPECT_EQ(math.pi, 3.14159274f);
    EXPECT_EQ(math.pi, static_cast<float>(M_PI));
}

TEST(Math, DegreesKeepSinglePrecisionFidelity) {
    // The float nearest to pi / 2 lies about 4.37e-8 above it, so the cosine is that small
    // negative number and not 0. Converting to radians in double would give other values and fail
    // here.
    EXPECT_EQ(math.cosDegrees(90), -4.371139e-8f);
    EXPECT_EQ(math.sinDegrees(180), -8.742278e-8f);
    EXPECT_EQ(math.cos(90), math.cosDegrees(90));
    EXPECT_EQ(math.sin(30), math.sinDegrees(30));
    EXPECT_FLOAT_EQ(math.sinDegrees(30), 0.5f);
    EXPECT_FLOAT_EQ(math.tanDegrees(45), 1.0f);
}

TEST(Math, InverseTrigonometry) {
    EXPECT_EQ(math.arctan2Degrees(1, 0), 90.0f);
    EXPECT_EQ(math.arctan2Degrees(0, -1), 180.0f);
    EXPECT_FLOAT_EQ(math.arccosDegrees(0.5f), 60.0f);
    EXPECT_FLOAT_EQ(math.arcsinRadians(1), static_cast<float>(M_PI / 2));
}

TEST(Math, Scalars) {
    EXPECT_EQ(math.abs(-0.25f), 0.25f);
    // With a NaN operand the second argument comes back, so order matters: maximum(NaN, 1) is 1
    // but maximum(1, NaN) is NaN.
    EXPECT_EQ(math.maximum(nanf, 1), 1.0f);
    EXPECT_TRUE(std::isnan(math.maximum(1, nanf)));
    EXPECT_EQ(math.minimum(nanf, 1), 1.0f);
    EXPECT_EQ(math.floor(-1.5f), -2.0f);
    EXPECT_EQ(math.ceil(-1.5f), -1.0f);
    EXPECT_EQ(math.pow(2, 10), 1024.0f);
}

TEST(Math, DistancesToPointsAndPlanes) {
    EXPECT_FLOAT_EQ(math.distance(0, 0, 0, 2, 3, 6), 7.0f);
    EXPECT_FLOAT_EQ(math.distance(POS_3D{0, 0, 0}, 2, 3, 6), 7.0f);
    EXPECT_FLOAT_EQ(math.distance(POS_2D{0, 0}, POS_2D{3, 4}), 5.0f);

    Plane3d pl{FloatVector3d(0, 0, 1), FloatVector3d(0, 0, 0)};
    EXPECT_FLOAT_EQ(math.distance(pl, FloatVector3d(7, 7, 0.4f)), 0.4f);
    EXPECT_FLOAT_EQ(math.distance(pl, FloatVector3d(7, 7, -0.4f)), 0.4f);
    EXPECT_FLOAT_EQ(math.distanceSigned(pl, FloatVector3d(7, 7, 0.4f)), 0.4f);
    EXPECT_FLOAT_EQ(math.distanceSigned(pl, FloatVector3d(7, 7, -0.4f)), -0.4f);
    // The normal need not be unit length.
    Plane3d longNormal{FloatVector3d(0, 0, 10), FloatVector3d(0, 0, 1)};
    // The dot product is (3 - 1) * 10 = 20; dividing by the normal's length of 10 gives 2.
    EXPECT_FLOAT_EQ(math.distanceSigned(longNormal, FloatVector3d(0, 0, 3)), 2.0f);
}

TEST(Math, ProductsAreasAndNormals) {
    FloatVector3d a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    EXPECT_EQ(math.area(a, b, c), 0.5f);
    // With the third argument as the shared corner, (1, -1, 0) x (0, -1, 0) = (0, 0, -1). Swapping
    // the first two arguments flips the normal.
    EXPECT_EQ(math.toNormal(b, a, c), FloatVector3d(0, 0, -1));
    EXPECT_EQ(math.toNormal(b, c), math.toNormal(b, c, FloatVector3d()));
    EXPECT_EQ(math.crossProduct(b, c), FloatVector3d(0, 0, 1));
    EXPECT_EQ(math.dotProduct(FloatVector4d(1, 2, 3, 4), FloatVector4d(1, 1, 1, 1)), 10.0f);
    EXPECT_FLOAT_EQ(math.normalize(5, FloatVector3d(0, 3, 4)).z, 4.0f);
}

TEST(Math, ByteVectorsNormaliseByWholeFactors) {
    GLubyteVector3d v{3, 4, 0};
    // The length is 5, so the unit components would be 0.6 and 0.8, which a byte can only hold as
    // 0. Scaling to 255 gives the factor 255 / 5 = 51, hence 153 and 204.
    GLubyteVector3d unitLength = math.normalize(v);
    EXPECT_EQ(unitLength.x + unitLength.y + unitLength.z, 0);
    GLubyteVector3d scaled = math.normalize(255, v);
    EXPECT_EQ(scaled.x, 153);
    EXPECT_EQ(scaled.y, 204);
    GLubyteVector3d one{0, 1, 0};
    EXPECT_EQ(math.normalize(one).y, 1);
    // Whole part modulo 256: 3 * 100 = 300 keeps 44.
    EXPECT_EQ(math.normalize(500, v).x, 300 % 256);
    GLubyteVector3d zero{};
    EXPECT_EQ(math.normalize(zero).x, 0);
    EXPECT_EQ(math.normalize(10, zero).x, 0);
}

TEST(Math, VectorToAngleDegrees) {
    struct Case {
        FloatVector2d v;
        float degrees;
    } cases[] = {
        {{0, -3}, 270}, {{-2, 0}, 180}, {{1, 1}, 45},    {{0, 0}, 0},    {{5, 0}, 0},
        {{0, 2}, 90},   {{-1, 1}, 135}, {{-1, -1}, 225}, {{1, -1}, 315},
    };
    for (const Case& c : cases) EXPECT_NEAR(math.vectorToAngleDegrees(c.v), c.degrees, 1e-4f) << c.v.x << "," << c.v.y;
}

TEST(Math, VectorToAngleMirrorRules) {
    FloatVector2d x(1, 0), y(0, 1);
    EXPECT_NEAR(math.vectorToAngle(x, y), 90, 1e-4f);
    EXPECT_NEAR(math.vectorToAngle(x, FloatVector2d(-1, 1)), 360 - 135, 1e-4f);               // b.x < 0
    // The plain angle is 90; one mirror makes it 270 and the second brings it back to 90.
    EXPECT_NEAR(math.vectorToAngle(FloatVector2d(1, -1), FloatVector2d(-1, -1)), 90, 1e-4f);  // both rules
    FloatVector2d n = math.toNormal(x, y);
    EXPECT_NEAR(n.x, 0, 1e-6f);
    EXPECT_NEAR(n.y, 1, 1e-6f);
}

TEST(Math, ClampAngleDegrees) {
    struct Case {
        float in, out;
    } cases[] = {
        {-30, 330}, {359.5f, 359.5f}, {0, 0},         {360, 0},     {720, 0},
        {-360, 0},  {-400, 320},      {725.5f, 5.5f}, {-1e-10f, 0},  // -1e-10 + 360 rounds to 360
        {nanf, 0},  {inf, 0},         {-inf, 0},
    };
    // Results lie in [0, 360): -400 leaves -40 and becomes 320, and 725.5 loses two turns and
    // becomes 5.5. A sum that rounds up to 360 must still end as 0. NaN and the infinities have no
    // remainder and map to 0.
    for (const Case& c : cases) EXPECT_EQ(math.clampAngleDegrees(c.in), c.out) << c.in;
}

TEST(Math, ClampAngleDegreesEndsForHugeInput) {
    // Adding or subtracting 360 no longer changes these floats: the reduction must still end, with the
    // exact remainder.
    struct Case {
        float in, out;
    } cases[] = {
        {1e20f, std::fmod(1e20f, 360.0f)},
        {-1e20f, std::fmod(-1e20f, 360.0f) + 360.0f},
        {std::numeric_limits<float>::max(), 0},  // a whole number of turns
        // Below 2^27 every step of 360 is exact, so the remainder is what stepping gives.
        {1000000.5f, 280.5f},
        {-1000000.5f, 79.5f},
        {100000000.0f, 280.0f},
        {-100000000.0f, 80.0f},
    };
    // 1000000.5 holds 2777 turns, 999720, and leaves 280.5; its negative gives 360 - 280.5 = 79.5.
    // The largest float is (2^24 - 1) * 2^104, and 2^24 - 1 is a multiple of 45, so 360 divides it
    // and the result is 0.
    for (const Case& c : cases) {
        EXPECT_EQ(math.clampAngleDegrees(c.in), c.out) << c.in;
        EXPECT_GE(c.out, 0.0f);
        EXPECT_LT(c.out, 360.0f);
    }
    // degreesToNormal clamps its pitch the same way, so it returns for any input.
    FloatVector3d huge = math.degreesToNormal(FloatVector3d(1e20f, 0, 0));
    EXPECT_NEAR(huge.magnitude(), 1.0f, 1e-5f);
    // An infinite pitch gives NaN here, whereas clampAngleDegrees turns infinity into 0.
    EXPECT_TRUE(std::isnan(math.degreesToNormal(FloatVector3d(inf, 0, 0)).y));
}

TEST(Math, DegreesToNormal) {
    // Zero rotation looks along -z and pitch lifts y by its sine. At 120 degrees y is sin 120 =
    // 0.866 and z is -cos 120 = 0.5, past the vertical.
    expectNear(math.degreesToNormal(FloatVector3d(0, 0, 0)), 0, 0, -1);
    expectNear(math.degreesToNormal(FloatVector3d(30, 0, 0)), 0, 0.5f, -0.8660254f);
    expectNear(math.degreesToNormal(FloatVector3d(-30, 0, 0)), 0, -0.5f, -0.8660254f);
    expectNear(math.degreesToNormal(FloatVector3d(0, 90, 0)), -1, 0, 0);
    expectNear(math.degreesToNormal(FloatVector3d(120, 0, 0)), 0, 0.8660254f, 0.5f);
    expectNear(math.degreesToNormal(FloatVector3d(300, 0, 0)), 0, -0.8660254f, -0.5f);
}

TEST(Math, RotToNormalAndRayToAngle) {
    // These results match (sin, -cos). That convention lags vectorToAngleDegrees by a quarter
    // turn: (0, 1) is 180 here but 90 there, so the two are not inverses.
    FloatVector2d h90 = math.rotToNormal(90);
    EXPECT_NEAR(h90.x, 1, 1e-6f);
    EXPECT_NEAR(h90.y, 0, 1e-6f);
    FloatVector2d h180 = math.rotToNormal(180);
    EXPECT_NEAR(h180.x, 0, 1e-6f);
    EXPECT_NEAR(h180.y, 1, 1e-6f);
    EXPECT_EQ(math.rayToAngle(FloatVector3d(1, 2, 3), FloatVector3d(4, 5, 6)), FloatVector3d());
    EXPECT_NEAR(math.rayToAngle(FloatVector2d(1, 1), FloatVector2d(1, 0)), 270, 1e-4f);
    EXPECT_NEAR(math.rayToAngle(FloatVector2d(1, 1), FloatVector2d(0, 0)), 225, 1e-4f);
    EXPECT_NEAR(math.rayToAngle(FloatVector2d(0, 0), FloatVector2d(-1, 1)), 135, 1e-4f);
    EXPECT_TRUE(math.point_in_rect());
}

TEST(Math, LinesIn2d) {
    FloatVector2d hit = math.lineIntersection({0, 0}, {1, 1}, {0, 1}, {1, 0});
    EXPECT_FLOAT_EQ(hit.x, 0.5f);
    EXPECT_FLOAT_EQ(hit.y, 0.5f);
    // No crossing exists, and (0, 0) is also what a crossing at the origin gives.
    EXPECT_EQ(math.lineIntersection({0, 0}, {1, 1}, {0, 1}, {1, 2}), FloatVector2d(0, 0));  // parallel

    EXPECT_EQ(math.closestPointOnALine({2, 0}, {2, 5}, {7, 3}), FloatVector2d(2, 3));  // vertical
    // x = 7 lies past the second point at x = 5, so the two points name an endless line, not a
    // segment.
    EXPECT_EQ(math.closestPointOnALine({0, 4}, {5, 4}, {7, 3}), FloatVector2d(7, 4));  // horizontal
    FloatVector2d foot = math.closestPointOnALine({0, 0}, {1, 1}, {2, 0});             // not clamped
    EXPECT_FLOAT_EQ(foot.x, 1.0f);
    EXPECT_FLOAT_EQ(foot.y, 1.0f);
}

TEST(Math, IntersectRayTriangle) {
    // The triangle (0,0,0), (1,0,0), (0,1,0); rays along -z unless given.
    struct Case {
        const char* what;
        FloatVector3d origin, direction;
        bool hit;
        float t, u, v;
    } cases[] = {
        {"inside", {0.25f, 0.25f, 2}, {0, 0, -1}, true, 2, 0.25f, 0.25f},
        {"beside", {1, 1, 2}, {0, 0, -1}, false, 2, 1, 1},
        {"on the edge u + v = 1", {0.5f, 0.5f, 2}, {0, 0, -1}, true, 2, 0.5f, 0.5f},
        {"on a corner", {0, 0, 1}, {0, 0, -1}, true, 1, 0, 0},
        {"behind the origin counts", {0.25f, 0.25f, -3}, {0, 0, -1}, true, -3, 0.25f, 0.25f},
        {"from below", {0.25f, 0.25f, -3}, {0, 0, 1}, true, 3, 0.25f, 0.25f},
    };
    for (const Case& c : cases) {
        FloatVector3d origin = c.origin, direction = c.direction;
        FloatVector3d a(0, 0, 0), b(1, 0, 0), cc(0, 1, 0);
        // Starting at -1 shows that the outputs are written on a miss too: the ray beside the
        // triangle reports t = 2 with u + v = 2, over the limit of 1. A negative t is a hit as
        // well, so a caller who wants only what lies ahead must test its sign.
        float t = -1, u = -1, v = -1;
        EXPECT_EQ(math.intersectRayTriangle(&t, &u, &v, &origin, &direction, &a, &b, &cc), c.hit) << c.what;
        EXPECT_FLOAT_EQ(t, c.t) << c.what;
        EXPECT_FLOAT_EQ(u, c.u) << c.what;
        EXPECT_FLOAT_EQ(v, c.v) << c.what;
    }
    // A ray in the triangle's plane: det 0, never a hit, whether it crosses the triangle or not.
    for (FloatVector3d origin : {FloatVector3d(-1, 0.25f, 0), FloatVector3d(-1, 5, 0), FloatVector3d(0.2f, 0.2f, 0)}) {
        FloatVector3d direction(1, 0, 0), a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
        float t, u, v;
        EXPECT_FALSE(math.intersectRayTriangle(&t, &u, &v, &origin, &direction, &a, &b, &c)) << origin.x << origin.y;
    }
}

}  // namespace
