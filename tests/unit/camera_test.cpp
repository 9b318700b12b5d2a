// The camera's defaults, its viewport and the view built from a head pose;
// the picking list's rectangle test.
#include <gtest/gtest.h>

#include <cmath>

#include "camera.hpp"
#include "conf.hpp"
#include "level.hpp"
#include "picker_matrix.hpp"

namespace {

// The current level and settings the view reads, for one test.
struct ViewSetting {
    Conf settings;
    Level scene;
    ViewSetting() {
        conf = &settings;
        level = &scene;
    }
    ~ViewSetting() {
        conf = nullptr;
        level = nullptr;
    }
};

OVR::Posef headAt(float x, float y, float z) {
    OVR::Posef pose;
    pose.Translation = OVR::Vector3f(x, y, z);
    return pose;
}

// Row r of the view matrix.
void expectRow(const ovrMatrix4f& m, int r, float a, float b, float c, float d) {
    EXPECT_NEAR(m.M[r][0], a, 1e-5) << r;
    EXPECT_NEAR(m.M[r][1], b, 1e-5) << r;
    EXPECT_NEAR(m.M[r][2], c, 1e-5) << r;
    EXPECT_NEAR(m.M[r][3], d, 1e-4) << r;
}

}  // namespace

TEST(Camera, Defaults) {
    Camera c;
    EXPECT_EQ(c.scale.x, 1);
    EXPECT_EQ(c.scale.y, 8);
    EXPECT_EQ(c.scale.z, 1);
    EXPECT_EQ(c.eye, 0);
    EXPECT_EQ(c.speed, 1);
    EXPECT_EQ(c.fov, 90);
    EXPECT_EQ(c.near, 1);
    EXPECT_EQ(c.far, 1000);
    EXPECT_EQ(c.limitXMax, 360);
    EXPECT_EQ(c.limitXMin, 0);
    for (bool flag : {c.fly, c.freeze, c.freezeFrustum, c.orthographic, c.orthographicCentered, c.limitXOn})
        EXPECT_FALSE(flag);
    EXPECT_EQ(c.pos.x + c.pos.y + c.pos.z + c.rot.x + c.rot.y + c.rot.z, 0);
    EXPECT_EQ(c.velocity.x + c.velocity.y + c.velocity.z, 0);
    EXPECT_EQ(c.name, "");
}

TEST(Camera, ViewportLeavesBarsForTheRatio) {
    ViewSetting s;
    struct Case {
        int width, height;
        bool widescreen;
        float left, right, bottom, top;
    };
    const Case cases[] = {
        {2000, 900, true, 200, 1800, 0, 900},
        {1280, 1024, true, 0, 1280, 152, 872},
        {1280, 1024, false, 0, 1280, 0, 1024},
    };
    for (const Case& c : cases) {
        s.settings.currentWidth = c.width;
        s.settings.currentHeight = c.height;
        s.settings.widescreenOn = c.widescreen;
        Box2d v = s.scene.camera->getViewport();
        EXPECT_NEAR(v.minX, c.left, 1e-3) << c.width;
        EXPECT_NEAR(v.maxX, c.right, 1e-3) << c.width;
        EXPECT_NEAR(v.minY, c.bottom, 1e-3) << c.width;
        EXPECT_NEAR(v.maxY, c.top, 1e-3) << c.width;
    }
}

TEST(Camera, ViewFromTheHeadPose) {
    ViewSetting s;
    Camera& camera = *s.scene.camera;
    camera.pos = DoubleVector3d(1, 2, 3);
    // Pitch and roll of the camera do not enter the view.
    camera.rot = DoubleVector3d(45, 0, 30);
    ovrMatrix4f view = CalculateViewFromPose(OVR::Posef());
    expectRow(view, 0, 1, 0, 0, -1);
    expectRow(view, 1, 0, 1, 0, -2);
    expectRow(view, 2, 0, 0, 1, -3);
    expectRow(view, 3, 0, 0, 0, 1);

    // The head's position is scaled by rift.scale; extraHeight raises the eye.
    s.settings.riftScale = 10;
    s.settings.riftExtraHeight = 1.5f;
    view = CalculateViewFromPose(headAt(0.1f, 0, -0.2f));
    expectRow(view, 0, 1, 0, 0, -2);
    expectRow(view, 1, 0, 1, 0, -3.5f);
    expectRow(view, 2, 0, 0, 1, -1);

    // The yaw turns the body by rot.y / 57.29 radians, slightly more than a
    // quarter turn for 90, and carries the head's offset with it.
    camera.pos = DoubleVector3d();
    camera.rot = DoubleVector3d(0, 90, 0);
    s.settings.riftExtraHeight = 0;
    float a = 90 / 57.29f;
    OVR::Posef world = VirtualWorldTransformfromRealPose(headAt(0, 0, -0.1f));
    EXPECT_NEAR(world.Translation.x, -std::sin(a), 1e-5);
    EXPECT_NEAR(world.Translation.z, -std::cos(a), 1e-5);
    EXPECT_NEAR(world.Rotation.y, std::sin(a / 2), 1e-6);
    view = CalculateViewFromPose(OVR::Posef());
    // Row z is the backward direction (sin a, 0, cos a): cos a is about -1.6e-4, not 0.
    EXPECT_NEAR(view.M[2][2], std::cos(a), 1e-6);
    EXPECT_LT(view.M[2][2], -1e-4);
    EXPECT_NEAR(view.M[2][0], std::sin(a), 1e-6);

    // A head turned to look up pitches the view.
    OVR::Posef up;
    up.Rotation = OVR::Quatf(OVR::Vector3f(1, 0, 0), 3.14159265f / 2);
    camera.rot = DoubleVector3d();
    view = CalculateViewFromPose(up);
    expectRow(view, 2, 0, -1, 0, 0);
}

TEST(Picker, PointInRectangleIncludesTheEdges) {
    EXPECT_TRUE(pointInRectangleR(FloatVector2d(5, 5), 0, 5, 0, 5));
    EXPECT_TRUE(pointInRectangleR(FloatVector2d(0, 0), 0, 5, 0, 5));
    EXPECT_FALSE(pointInRectangleR(FloatVector2d(5.01f, 5), 0, 5, 0, 5));
    EXPECT_FALSE(pointInRectangleR(FloatVector2d(2, -0.01f), 0, 5, 0, 5));
}
