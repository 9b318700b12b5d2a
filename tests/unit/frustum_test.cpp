// The view frustum's planes from a projection × view matrix, and the test
// that culls a mesh by its bounding sphere.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DrawModern.hpp"

namespace {

Box3d box(float x0, float x1, float y0, float y1, float z0, float z1) {
    Box3d b;
    b.minX = x0, b.maxX = x1, b.minY = y0, b.maxY = y1, b.minZ = z0, b.maxZ = z1;
    return b;
}

TEST(Frustum, PlanesFromTheRowsNormalised) {
    Matrix4d4d c;
    c.loadIdentity();
    // Entries are stored column by column, so index 12 ends row 0, and row 3 stays (0, 0, 0, 1).
    // Each plane is divided by the length of its first three numbers: r3 + r1 = (0, 4, 0, 1) / 4
    // gives (0, 1, 0, 0.25).
    c[0] = 2;  // row 0: (2, 0, 0, 3)
    c[12] = 3;
    c[5] = 4;  // row 1: (0, 4, 0, 0)
    c[10] = 0.5f;
    FrustumPlanes planes = frustumPlanes(c);
    // Planes are compared by index, so their order counts too: minus before plus for rows 0 and 2,
    // plus before minus for row 1.
    const float wanted[6][4] = {
        {-1, 0, 0, -1},                                      // r3 - r0 = (-2, 0, 0, -2) / 2
        {1, 0, 0, 2},                                        // r3 + r0 = (2, 0, 0, 4) / 2
        {0, 1, 0, 0.25f}, {0, -1, 0, 0.25f}, {0, 0, -1, 2},  // r3 - r2 = (0, 0, -0.5, 1) / 0.5
        {0, 0, 1, 2},
    };
    for (int p = 0; p < 6; ++p)
        for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(planes.plane[p][k], wanted[p][k]) << p << "," << k;
}

TEST(Frustum, OutsideOnlyWhenTheWholeSphereIs) {
    Matrix4d4d identity;
    identity.loadIdentity();
    FrustumPlanes planes = frustumPlanes(identity);  // the cube -1 .. 1
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The box from x = 0.9 to 1.3 has its centre 0.1 beyond the plane but a half diagonal of about
    // 0.35, so its sphere still crosses.
    struct Case {
        const char* what;
        Box3d b;
        bool outside;
    } cases[] = {
        {"inside", box(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f), false},
        {"beyond x", box(1.5f, 1.7f, 0, 0.2f, 0, 0.2f), true},
        {"sphere across x = 1", box(0.9f, 1.3f, 0, 0.4f, 0, 0.4f), false},
        {"box behind the near plane, sphere across it", box(0, 1, 0, 1, -1.3f, -1.05f), false},
        {"far behind the near plane", box(0, 0.1f, 0, 0.1f, -3, -2.9f), true},
        {"not a number", box(nan, nan, 0, 1, 0, 1), false},
    };
    for (const Case& c : cases) EXPECT_EQ(outsideFrustum(planes, c.b), c.outside) << c.what;
}

}  // namespace
