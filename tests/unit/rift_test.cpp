// The head-mounted-display library, its pose kit and the set-up without a
// device. The set-up with the simulated device needs OpenGL and is tested
// with a window (tests/gl).

#include "rift.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HmdPose.hpp"
#include "Log.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "level.hpp"
#include "os_test_support.hpp"

namespace {

const float pi = 3.14159265f;

// A point in eye space through the projection, divided by w.
std::vector<float> project(const ovrMatrix4f& m, float x, float y, float z) {
    // The point is a column vector with w = 1, so the translation part of the matrix is its last
    // column.
    float in[4] = {x, y, z, 1}, out[4];
    for (int row = 0; row < 4; ++row) {
        out[row] = 0;
        for (int column = 0; column < 4; ++column) out[row] += m.M[row][column] * in[column];
    }
    // Points in the plane of the eye (z = 0) give w = 0 with these projections and cannot be
    // passed in.
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

// The checks do not stop at the first failure, so a wrong point reports each coordinate that is
// off.
void expectPoint(const std::vector<float>& p, float x, float y, float z) {
    EXPECT_NEAR(p[0], x, 1e-4);
    EXPECT_NEAR(p[1], y, 1e-4);
    EXPECT_NEAR(p[2], z, 1e-4);
}

// One setting of the environment variable, the device type asked for and whether a device should
// come of it.
struct DeviceCase {
    const char* environment;  // ORRERY_HMD, null for unset
    ovrHmdType type;
    bool created;
};

TEST(HmdKit, OnlyTheRequestedSimulationMakesADevice) {
    const DeviceCase cases[] = {
        {nullptr, ovrHmd_DK2, false}, {"simulate", ovrHmd_DK2, true}, {"simulate", ovrHmd_DK1, false},
        {"real", ovrHmd_DK2, false},  {"", ovrHmd_DK2, false},
    };
    ASSERT_TRUE(ovr_Initialize());
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.environment ? c.environment : "(unset)");
        ScopedEnv env("ORRERY_HMD", c.environment);
        // These two look for real hardware, so they find nothing even in the row where the
        // simulation is asked for.
        EXPECT_EQ(ovrHmd_Create(0), nullptr);
        EXPECT_EQ(ovrHmd_Detect(), 0);
        ovrHmd hmd = ovrHmd_CreateDebug(c.type);
        EXPECT_EQ(hmd != nullptr, c.created);
        // Most rows get here with a null device, so destroying null has to be allowed.
        ovrHmd_Destroy(hmd);
    }
}

TEST(HmdKit, SimulatedDeviceDescribesBothEyes) {
    ScopedEnv env("ORRERY_HMD", "simulate");
    ovrHmd hmd = ovrHmd_CreateDebug(ovrHmd_DK2);
    ASSERT_NE(hmd, nullptr);
    EXPECT_EQ(hmd->Type, ovrHmd_DK2);
    EXPECT_EQ(hmd->EyeRenderOrder[0], ovrEye_Left);
    EXPECT_EQ(hmd->EyeRenderOrder[1], ovrEye_Right);
    const ovrFovPort& left = hmd->DefaultEyeFov[ovrEye_Left];
    const ovrFovPort& right = hmd->DefaultEyeFov[ovrEye_Right];
    EXPECT_EQ(left.LeftTan, right.RightTan);  // mirror images
    EXPECT_EQ(left.UpTan, right.UpTan);

    ovrSizei size = ovrHmd_GetFovTextureSize(hmd, ovrEye_Left, left, 1.0f);
    EXPECT_GT(size.w, 0);
    EXPECT_GT(size.h, size.w);  // taller than wide, like the eye's field
    ovrSizei half = ovrHmd_GetFovTextureSize(hmd, ovrEye_Left, left, 0.5f);
    // The last argument scales the pixel density: 0.5 halves the width, give or take one pixel of
    // rounding.
    EXPECT_NEAR(half.w, size.w / 2, 1);

    ovrFovPort fov[2] = {left, right};
    ovrEyeRenderDesc desc[2];
    // Without a configuration the call is refused; desc is read only after the successful call
    // below.
    EXPECT_FALSE(ovrHmd_ConfigureRendering(hmd, nullptr, 0, fov, desc));
    ovrRenderAPIConfig config = Get_ovrRenderAPIConfig();
    EXPECT_EQ(config.Header.API, ovrRenderAPI_OpenGL);
    EXPECT_EQ(config.Header.RTSize.w, 1920);
    EXPECT_EQ(config.Header.RTSize.h, 1080);
    EXPECT_EQ(config.Header.Multisample, 1);
    EXPECT_TRUE(
        ovrHmd_ConfigureRendering(hmd, &config, ovrDistortionCap_Chromatic | ovrDistortionCap_Vignette, fov, desc));
    // The descriptions are indexed by eye, and each carries the field of view passed in for that
    // eye.
    EXPECT_EQ(desc[1].Eye, ovrEye_Right);
    EXPECT_EQ(desc[1].Fov.LeftTan, right.LeftTan);

    // No sensor: tracking can be asked for but nothing is tracked.
    EXPECT_TRUE(ovrHmd_ConfigureTracking(hmd, 0x70, 0));
    // The last argument names what must be present: zero demands nothing and succeeds, while
    // orientation cannot be supplied and fails.
    EXPECT_FALSE(ovrHmd_ConfigureTracking(hmd, 0x70, ovrTrackingCap_Orientation));
    EXPECT_EQ(ovrHmd_GetTrackingState(hmd, 0.0).StatusFlags, 0u);
    ovrPosef pose = ovrHmd_GetEyePose(hmd, ovrEye_Left);
    EXPECT_EQ(pose.Orientation.w, 1);
    EXPECT_EQ(pose.Position.x, 0);
    ovrHmd_Destroy(hmd);
}

TEST(HmdKit, ProjectionMapsTheFrustumToTheClipCube) {
    ovrFovPort symmetric = {1, 1, 1, 1};
    // Tangents of 1 on all four sides make a 90 degree field. ovrTrue selects the right-handed
    // form, which looks along -z.
    ovrMatrix4f m = ovrMatrix4f_Projection(symmetric, 1, 1000, ovrTrue);
    // The near plane lands on depth -1 and the far plane on 1, the range OpenGL clips to.
    expectPoint(project(m, 0, 0, -1), 0, 0, -1);
    expectPoint(project(m, 0, 0, -1000), 0, 0, 1);
    expectPoint(project(m, 1, -1, -1), 1, -1, -1);
    // This entry makes w equal to -z, so w is positive for points in front of the eye.
    EXPECT_EQ(m.M[3][2], -1);

    ovrFovPort skewed = {1.0f, 0.5f, 0.25f, 1.5f};  // up, down, left, right
    // The width spans 1.5 + 0.25 = 1.75 and its centre lies (1.5 - 0.25) / 1.75 = 5/7 of a
    // half-width right of the axis. The height spans 1.5 with its centre (1 - 0.5) / 1.5 = 1/3
    // above it. The axis itself therefore lands at -5/7, -1/3.
    m = ovrMatrix4f_Projection(skewed, 2, 50, ovrTrue);
    // At distance 10 the right edge is at 15 and the top at 10, which must land on 1, 1. Depth
    // depends on the distance alone, so the expected value is taken from the axis at the same
    // distance.
    expectPoint(project(m, 1.5f * 10, 1.0f * 10, -10), 1, 1, project(m, 0, 0, -10)[2]);
    expectPoint(project(m, -0.25f * 10, -0.5f * 10, -10), -1, -1, project(m, 0, 0, -10)[2]);
    // The view axis lies left of and below the centre of this frustum.
    expectPoint(project(m, 0, 0, -2), -5.0f / 7, -1.0f / 3, -1);

    // Left-handed: the same frustum looking along +z.
    m = ovrMatrix4f_Projection(skewed, 2, 50, ovrFalse);
    expectPoint(project(m, 1.5f * 10, 1.0f * 10, 10), 1, 1, project(m, 0, 0, 10)[2]);
    EXPECT_NEAR(project(m, 0, 0, 2)[2], -1, 1e-5);
    EXPECT_NEAR(project(m, 0, 0, 50)[2], 1, 1e-5);
}

// The rightmost factor acts first: roll about z, then pitch about x, then yaw about y.
// GetEulerAngles must be given its axes in the written order Y, X, Z to get the same three angles
// back.
OVR::Quatf fromEuler(float yaw, float pitch, float roll) {
    return OVR::Quatf(OVR::Vector3f(0, 1, 0), yaw) * OVR::Quatf(OVR::Vector3f(1, 0, 0), pitch) *
           OVR::Quatf(OVR::Vector3f(0, 0, 1), roll);
}

TEST(HmdPoseKit, EulerAnglesYawPitchRoll) {
    // The pitches stay within a quarter turn and the other angles within a half turn; outside
    // these ranges another triple describes the same rotation and the comparison would fail.
    const float angles[][3] = {
        {0, 0, 0}, {0.5f, 0, 0}, {-2.5f, 0, 0}, {0, 0.7f, 0}, {0, 0, -1.2f}, {1.0f, -0.4f, 0.3f}, {3.0f, 1.2f, -3.0f},
    };
    for (const auto& a : angles) {
        SCOPED_TRACE(testing::Message() << a[0] << " " << a[1] << " " << a[2]);
        float yaw, pitch, roll;
        fromEuler(a[0], a[1], a[2])
            .GetEulerAngles<OVR::Axis_Y, OVR::Axis_X, OVR::Axis_Z, OVR::Rotate_CCW, OVR::Handed_R>(&yaw, &pitch, &roll);
        EXPECT_NEAR(yaw, a[0], 1e-5);
        EXPECT_NEAR(pitch, a[1], 1e-5);
        EXPECT_NEAR(roll, a[2], 1e-5);
        // The opposite sense gives the opposite angles.
        float cwYaw;
        // Null may be passed for angles that are not wanted.
        fromEuler(a[0], a[1], a[2])
            .GetEulerAngles<OVR::Axis_Y, OVR::Axis_X, OVR::Axis_Z, OVR::Rotate_CW, OVR::Handed_R>(&cwYaw, nullptr,
                                                                                                  nullptr);
        EXPECT_NEAR(cwYaw, -a[0], 1e-5);
    }

    // Another order: x, then y, then z.
    OVR::Quatf q = OVR::Quatf(OVR::Vector3f(1, 0, 0), 0.3f) * OVR::Quatf(OVR::Vector3f(0, 1, 0), -0.6f) *
                   OVR::Quatf(OVR::Vector3f(0, 0, 1), 0.9f);
    float x, y, z;
    q.GetEulerAngles<OVR::Axis_X, OVR::Axis_Y, OVR::Axis_Z, OVR::Rotate_CCW, OVR::Handed_R>(&x, &y, &z);
    EXPECT_NEAR(x, 0.3f, 1e-5);
    EXPECT_NEAR(y, -0.6f, 1e-5);
    EXPECT_NEAR(z, 0.9f, 1e-5);
}

TEST(HmdPoseKit, EulerAnglesAtStraightUpStillDescribeTheRotation) {
    // Looking straight up, yaw and roll turn about the same line and only their difference counts:
    // yaw 0.8 with roll 0.3 is the same rotation as yaw 0.5 with roll 0. The separate angles
    // therefore cannot be compared with the input.
    OVR::Quatf q = fromEuler(0.8f, pi / 2, 0.3f);
    float yaw, pitch, roll;
    q.GetEulerAngles<OVR::Axis_Y, OVR::Axis_X, OVR::Axis_Z, OVR::Rotate_CCW, OVR::Handed_R>(&yaw, &pitch, &roll);
    // Near a sine of 1 a float rounding error of 6e-8 already moves the angle by about 3e-4, hence
    // the wider tolerance.
    EXPECT_NEAR(pitch, pi / 2, 1e-3);
    OVR::Quatf back = fromEuler(yaw, pitch, roll);
    // A rotation is fixed by where it sends the three axes, so agreement on these proves that both
    // are the same.
    for (OVR::Vector3f v : {OVR::Vector3f(1, 0, 0), OVR::Vector3f(0, 1, 0), OVR::Vector3f(0, 0, 1)}) {
        OVR::Vector3f a = q.Rotate(v), b = back.Rotate(v);
        EXPECT_NEAR((a - b).Length(), 0, 2e-3);
    }
}

TEST(HmdPoseKit, RotationsAndPoses) {
    OVR::Quatf yaw90(OVR::Vector3f(0, 1, 0), pi / 2);
    OVR::Vector3f forward = yaw90.Rotate(OVR::Vector3f(0, 0, -1));
    EXPECT_NEAR(forward.x, -1, 1e-6);  // turning left about +y
    EXPECT_NEAR(forward.z, 0, 1e-6);

    // Products apply the right factor first.
    OVR::Quatf pitch90(OVR::Vector3f(1, 0, 0), pi / 2);
    // Pitch takes -z to +y, which yaw about y leaves alone. In the other order yaw would give -x,
    // which pitch leaves alone, and y would be 0.
    OVR::Vector3f up = (yaw90 * pitch90).Rotate(OVR::Vector3f(0, 0, -1));
    EXPECT_NEAR(up.y, 1, 1e-6);

    ovrPosef raw = {{0, 0, 0, 1}, {1, 2, 3}};
    OVR::Posef pose(raw);
    OVR::Posef moved = OVR::Posef(yaw90, OVR::Vector3f(0, 0, 0)) * pose;
    // A quarter turn about +y takes (x, y, z) to (z, y, -x), so the position (1, 2, 3) becomes (3,
    // 2, -1).
    EXPECT_NEAR(moved.Translation.x, 3, 1e-5);
    EXPECT_NEAR(moved.Translation.z, -1, 1e-5);
    OVR::Vector3f p = moved.Inverted().Apply(moved.Apply(OVR::Vector3f(4, 5, 6)));
    EXPECT_NEAR(p.x, 4, 1e-5);
    EXPECT_NEAR(p.y, 5, 1e-5);
    EXPECT_NEAR(p.z, 6, 1e-5);
    ovrPosef out = moved;
    // The pose began unrotated, so only the yaw remains. A quaternion holds the sine of half the
    // angle along its axis, here sin 45 degrees.
    EXPECT_NEAR(out.Orientation.y, std::sin(pi / 4), 1e-6);
}

TEST(RiftInit, EyeTextureSizeIsZeroUntilSet) {
    // The next test starts from such a Conf and expects the window's size to be filled in.
    Conf fresh;
    EXPECT_EQ(fresh.eyeTextureWidth, 0);
    EXPECT_EQ(fresh.eyeTextureHeight, 0);
}

TEST(RiftInit, WithoutADeviceTheEyesStillHaveUsableValues) {
    ScopedEnv noDevice("ORRERY_HMD", nullptr);
    Conf settings;
    settings.currentWidth = 800;
    settings.currentHeight = 600;
    Level scene;
    scene.camera->near = 2;
    scene.camera->far = 300;
    // riftInit works on these globals. They point at locals of this test for the duration and must
    // be put back before those go out of scope.
    Conf* savedConf = conf;
    Level* savedLevel = level;
    conf = &settings;
    level = &scene;
    // A stale rotation for one eye, so the identity expected below shows that riftInit resets the
    // pose.
    EyeRenderPose[1].Orientation = {0.5f, 0.5f, 0.5f, 0.5f};

    riftInit();

    EXPECT_EQ(Hmd, nullptr);
    EXPECT_EQ(settings.eyeTextureWidth, 800);
    EXPECT_EQ(settings.eyeTextureHeight, 600);
    EXPECT_EQ(recommenedTex0Size.w, 800);
    EXPECT_EQ(recommenedTex0Size.h, 600);
    for (int e = 0; e < 2; ++e) {
        SCOPED_TRACE(e);
        const ovrPosef& pose = EyeRenderPose[e];
        EXPECT_EQ(pose.Orientation.x, 0);
        EXPECT_EQ(pose.Orientation.y, 0);
        EXPECT_EQ(pose.Orientation.z, 0);
        EXPECT_EQ(pose.Orientation.w, 1);
        EXPECT_EQ(pose.Position.x, 0);
        // The camera's 90 degrees vertically, the window's 4:3, its clip distances.
        const ovrMatrix4f& m = riftProjection[e];
        expectPoint(project(m, 0, 0, -2), 0, 0, -1);
        expectPoint(project(m, 0, 0, -300), 0, 0, 1);
        // At distance 1 the top edge is at tan 45 = 1 and the right edge at 800 / 600 = 4/3. The
        // point lies before the near plane of 2, which does not affect x and y.
        expectPoint(project(m, 4.0f / 3, 1, -1), 1, 1, project(m, 0, 0, -1)[2]);
        EXPECT_EQ(eyeTexBuffer[e], 0u);
    }
    conf = savedConf;
    level = savedLevel;
}

TEST(RiftInit, WithoutADeviceTheLogSaysSo) {
    // This style starts the test program anew for the child instead of only forking, so earlier
    // tests in this process leave no state in it. The child runs this test from its beginning, so
    // home must come to the same folder there as here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SharedHome home;
    ScopedEnv noDevice("ORRERY_HMD", nullptr);
    // The child exits while settings is still alive, and the parent's conf is never changed, so
    // nothing needs restoring.
    EXPECT_EXIT(
        {
            Conf settings;
            conf = &settings;
            riftInit();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    std::vector<std::string> lines = mainLogTexts(home.path);
    // Stops here on another count, because the lines below index both entries.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Logfile started...");
    EXPECT_EQ(lines[1], "could not create simulated HMD");
}

}  // namespace
