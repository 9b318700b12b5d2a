#include "vectormath.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const DoubleVector3d origin(0, 0, 0);
const DoubleVector3d up(0, 0, 1);

TEST(Collision, IntersectRayPlane) {
    EXPECT_EQ(intersectRayPlane({0, 0, 5}, {0, 0, -1}, origin, up), 5.0);
    EXPECT_EQ(intersectRayPlane({0, 0, 5}, {1, 0, 0}, origin, up), -1.0);  // parallel
    EXPECT_EQ(intersectRayPlane({0, 0, -5}, {0, 0, -1}, origin, up), -5.0);
    EXPECT_EQ(intersectRayPlane({0, 0, 5}, {0, 0, -2}, origin, {0, 0, 3}), 2.5);
}

TEST(Collision, PlaneDistanceIgnoresNormalLength) {
    EXPECT_DOUBLE_EQ(plane_dist(origin, {0, 0, 4}, {3, 3, -2}), 2.0);
    EXPECT_DOUBLE_EQ(plane_dist({0, 0, 1}, up, {9, 9, 3.5}), 2.5);
}

TEST(Collision, IntersectRaySphere) {
    EXPECT_EQ(intersectRaySphere(origin, {1, 0, 0}, {5, 0, 0}, 1), 4.0);
    EXPECT_EQ(intersectRaySphere(origin, {1, 0, 0}, {5, 3, 0}, 1), -1.0);
    EXPECT_LT(intersectRaySphere(origin, {1, 0, 0}, {0, 0, 0}, 1), 0.0);  // from inside
}

TEST(Collision, CheckPointInTriangle) {
    DoubleVector3d a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    struct Case {
        DoubleVector3d p;
        bool inside;
    } cases[] = {
        {{1.0 / 3, 1.0 / 3, 0}, true},
        {{2, 2, 0}, false},
        {{0.5, 0, 0}, true},  // on an edge
        {{0, 0, 0}, false},   // on a corner: zero-length direction, NaN
        {{0.5, 0.5, 0}, true},
        {{0.5003, 0.5003, 0}, true},  // outside by a hair, within the angle-sum tolerance
        {{0.502, 0.502, 0}, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(CheckPointInTriangle(k.p, a, b, c), k.inside) << k.p.x << "," << k.p.y;
        EXPECT_EQ(pointInTriangleOnPlane(k.p, a, b, c), k.inside) << k.p.x << "," << k.p.y;
    }
    // On the diagonal edge of a square's half, where the cosine of the angle
    // between the edge's two ends rounds to just below -1.
    EXPECT_TRUE(CheckPointInTriangle({0.25, 10, 0.25}, {-3, 10, -3}, {3, 10, -3}, {3, 10, 3}));
    EXPECT_TRUE(CheckPointInTriangle({0.25, 10, 0.25}, {-3, 10, -3}, {3, 10, 3}, {-3, 10, 3}));
    EXPECT_TRUE(pointInTriangleOnPlane({0.25, 10, 0.25}, {-3, 10, -3}, {3, 10, -3}, {3, 10, 3}));
    // A triangle without area has no inside, only the tolerance along its edges.
    EXPECT_FALSE(pointInTriangleOnPlane({0.5, 0.5, 0}, a, b, {2, 0, 0}));
    EXPECT_TRUE(pointInTriangleOnPlane({0.5, 0.0001, 0}, a, b, {2, 0, 0}));
}

// The test without arc cosines answers as the angle sum does for points in
// the triangle's plane: inside, on and near the edges (where the tolerance
// lets a point just outside pass) and far out, for triangles of any shape,
// size and place, both windings.
TEST(Collision, PointInTriangleOnPlaneAnswersAsTheAngleSum) {
    unsigned state = 12345;
    auto random = [&](double low, double high) {
        state = state * 1103515245u + 12345u;
        return low + (high - low) * ((state >> 8) & 0xffff) / 65535.0;
    };
    int outsideButPassing = 0, mismatches = 0;
    for (int shape = 0; shape < 40; ++shape) {
        const double scale = shape % 2 ? 0.01 : 300;
        DoubleVector3d a(random(-1, 1), random(-1, 1), random(-1, 1)), b(random(-1, 1), random(-1, 1), random(-1, 1)),
            c(random(-1, 1), random(-1, 1), random(-1, 1));
        a = a * scale;
        b = b * scale;
        c = c * scale;
        if (shape % 3 == 0) std::swap(b, c);
        const DoubleVector3d corners[3] = {a, b, c};
        for (int edge = 0; edge < 3; ++edge) {
            const DoubleVector3d p = corners[edge], q = corners[(edge + 1) % 3], r = corners[(edge + 2) % 3];
            // Out from the edge away from the third corner, in the plane.
            const DoubleVector3d along = q - p;
            DoubleVector3d out = cross(cross(along, r - p), along);
            out = out * (along.magnitude() / out.magnitude());
            for (int k = 0; k < 200; ++k) {
                const double s = random(-0.05, 1.05);
                // Most points within a thousandth of the edge's length of it.
                const double d = k % 4 ? random(-0.001, 0.001) : random(-0.2, 0.2);
                const DoubleVector3d point = p + along * s + out * d;
                const bool sum = CheckPointInTriangle(point, a, b, c);
                if (sum && d > 0.0001) ++outsideButPassing;
                if (pointInTriangleOnPlane(point, a, b, c) != sum) ++mismatches;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(outsideButPassing, 0) << "no point tried the tolerance beyond the edges";
}

TEST(Collision, ClosestPointOnLineClampsToSegment) {
    DoubleVector3d a(0, 0, 0), b(10, 0, 0);
    struct Case {
        DoubleVector3d p, want;
    } cases[] = {
        {{-3, 1, 0}, {0, 0, 0}},
        {{12, 5, 0}, {10, 0, 0}},
        {{4, 7, 0}, {4, 0, 0}},
    };
    for (Case& k : cases) {
        DoubleVector3d got = closestPointOnLine(a, b, k.p);
        EXPECT_DOUBLE_EQ(got.x, k.want.x);
        EXPECT_DOUBLE_EQ(got.y, k.want.y);
    }
}

TEST(Collision, ClosestPointOnTriangleEdges) {
    DoubleVector3d a(0, 0, 0), b(4, 0, 0), c(0, 4, 0);
    DoubleVector3d got = closestPointOnTriangle(a, b, c, {2, -3, 0});
    EXPECT_DOUBLE_EQ(got.x, 2);
    EXPECT_DOUBLE_EQ(got.y, 0);
    got = closestPointOnTriangle(a, b, c, {3, 3, 0});
    EXPECT_DOUBLE_EQ(got.x, 2);
    EXPECT_DOUBLE_EQ(got.y, 2);
    // Equally near to ab (at (0, 1)) and bc (at (1, 0)): the earlier edge ab is kept.
    got = closestPointOnTriangle({0, 10, 0}, {0, 0, 0}, {10, 0, 0}, {1, 1, 0});
    EXPECT_EQ(got.x, 0);
    EXPECT_EQ(got.y, 1);
}

TEST(Collision, SphereAndEllipsoid) {
    EXPECT_TRUE(CheckPointInSphere({0, 0, 2}, origin, 2));  // surface counts
    EXPECT_FALSE(CheckPointInSphere({0, 0, 2.0000001}, origin, 2));
    DoubleVector3d n = tangentPlaneNormalOfEllipsoid({0, 8, 0}, origin, {1, 8, 1});
    EXPECT_DOUBLE_EQ(n.y, 1);
    n = tangentPlaneNormalOfEllipsoid({1, 1, 0}, origin, {1, 2, 1});
    EXPECT_NEAR(n.x, 4 / std::sqrt(17.0), 1e-12);
}

TEST(Collision, ClassifyPointBand) {
    struct Case {
        DoubleVector3d p;
        int code;
    } cases[] = {
        {{0, 0, 1}, 16},
        {{0, 0, -1}, 1},
        {{0, 0, 0.0005}, 256},
        {{0, 0, 0.0010000000474974513}, 256},  // the float 0.001 widened is still on the plane
        {{0, 0, 0.0010000001}, 16},
        {{0, 0, -0.0010000001}, 1},
    };
    for (const Case& k : cases) EXPECT_EQ(classifyPoint(k.p, origin, up), k.code) << k.p.z;
    // The band scales with the normal's length.
    EXPECT_EQ(classifyPoint({0, 0, 0.0005}, origin, {0, 0, 10}), 16);
}

TEST(Collision, CastRayTakesDirectionFirst) {
    FloatVector3d a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    FloatVector3d down(0, 0, -2), from(0.3f, 0.3f, 1);
    EXPECT_TRUE(castRay(down, from, a, b, c));
    EXPECT_FALSE(castRay(from, down, a, b, c));                           // swapped: a different ray
    EXPECT_TRUE(castRay(-down, FloatVector3d(0.3f, 0.3f, -1), a, b, c));  // back face
    EXPECT_FALSE(castRay(-down, from, a, b, c));                          // behind the origin
    EXPECT_FALSE(castRay(down, FloatVector3d(0.3f, 0.3f, 0), a, b, c));   // origin on the plane, t = 0
    EXPECT_FALSE(castRay(FloatVector3d(1, 0, 0), from, a, b, c));         // parallel
    EXPECT_FALSE(castRay(down, FloatVector3d(0.8f, 0.8f, 1), a, b, c));   // misses
}

Box3d box(float lo, float hi) {
    Box3d b;
    b.minX = b.minY = b.minZ = lo;
    b.maxX = b.maxY = b.maxZ = hi;
    return b;
}

TEST(Collision, Box3dIntersect) {
    Box3d b = box(0, 1);
    struct Case {
        FloatVector3d o, d;
        bool hit;
    } cases[] = {
        {{0.5f, 0.5f, 0.5f}, {0, 0, 0}, true},  // strictly inside: no ray needed, even a zero direction
        {{0.5f, 0.5f, 5}, {0, 0, -1}, true},   {{0.5f, 0.5f, 5}, {0, 0, 1}, false},
        {{5, 0.5f, 0.5f}, {-1, 0, 0}, true},   {{0.5f, 5, 0.5f}, {0, -1, 0}, true},
        {{3, 3, 3}, {1, 1, 1}, false},         {{3, 3.2f, 2.9f}, {-1, -1, -1}, true},
        {{3, 3, 3}, {-1, -1, -1}, false},     // meets the faces only at corners, where the angle test is NaN
        {{0.5f, 0.5f, 1}, {0, 0, -1}, true},  // on a face, into the box: the opposite face is hit
        {{0.5f, 0.5f, 1}, {0, 0, 1}, false},  // on a face, away from the box
        {{0.5f, 0.5f, 1}, {0, 0, 0}, false},  // on a face is not inside
    };
    for (const Case& k : cases)
        EXPECT_EQ(b.intersect(k.o, k.d), k.hit)
            << k.o.x << "," << k.o.y << "," << k.o.z << " d " << k.d.x << "," << k.d.y << "," << k.d.z;
    EXPECT_FALSE(Box3d().intersect(FloatVector3d(0, 0, 5), FloatVector3d(0, 0, -1)));  // no area
}

}  // namespace
