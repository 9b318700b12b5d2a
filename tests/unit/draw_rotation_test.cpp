// The tilted axes of the "local" rotation mode.

#include <gtest/gtest.h>

#include "DrawArray.hpp"

namespace {

void expectNear(FloatVector3d got, FloatVector3d wanted) {
    EXPECT_NEAR(got.x, wanted.x, 1e-4);
    EXPECT_NEAR(got.y, wanted.y, 1e-4);
    EXPECT_NEAR(got.z, wanted.z, 1e-4);
}

TEST(DrawRotation, TiltedAxes) {
    expectNear(rotY(rotX(FloatVector3d(0, 0, 1), 0), 0), FloatVector3d(0, 0, 1));
    expectNear(rotX(FloatVector3d(0, 1, 0), 0), FloatVector3d(0, 1, 0));
    // The inner rotX works first: 30 degrees leave y at -0.5 and z at 0.866, and rotY's 45 degrees
    // share that 0.866 out equally, 0.866 * 0.7071 = 0.6124 for x and z.
    expectNear(rotY(rotX(FloatVector3d(0, 0, 1), 30), 45), FloatVector3d(0.6124f, -0.5f, 0.6124f));
    expectNear(rotX(FloatVector3d(0, 1, 0), 30), FloatVector3d(0, 0.866f, -0.5f));
}

}  // namespace
