// The head-mounted-display set-up with the simulated DK2: what it logs, the
// per-eye framebuffers, the projections, and the device's end of frame that
// shows both eye images side by side.

#include <gtest/gtest.h>
#include "gl.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "camera.hpp"
#include "conf_test_support.hpp"
#include "level.hpp"
#include "overlay_gl_support.hpp"
#include "rift.hpp"

namespace {

float projectedDepth(const ovrMatrix4f& m, float z) {
    float clipZ = m.M[2][2] * z + m.M[2][3];
    float clipW = m.M[3][2] * z + m.M[3][3];
    return clipZ / clipW;
}

void fillEye(int e, float r, float g, float b) {
    glBindFramebuffer(GL_FRAMEBUFFER, eyeTexBuffer[e]);
    glViewport(0, 0, recommenedTex0Size.w, recommenedTex0Size.h);
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The device a test makes is gone afterwards, and the level and settings
// before it are current again.
struct DeviceOfTheTest {
    ovrHmd savedHmd = Hmd;
    Level* savedLevel = level;
    ~DeviceOfTheTest() {
        if (Hmd != savedHmd) ovrHmd_Destroy(Hmd);
        Hmd = savedHmd;
        level = savedLevel;
    }
};

TEST(RiftGl, SimulatedDeviceSetUpAndEndOfFrame) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    ScopedEnv simulated("ORRERY_HMD", "simulate");
    CurrentConf current;
    Conf& settings = current.settings;
    settings.currentWidth = overlaygl::windowWidth;
    settings.currentHeight = overlaygl::windowHeight;
    DeviceOfTheTest device;
    Level scene;
    scene.camera->near = 2;
    scene.camera->far = 400;
    level = &scene;

    riftInit();
    ASSERT_NE(Hmd, nullptr);

    // The log lines in their order.
    std::vector<std::string> lines = overlaygl::logTexts("main");
    std::string size = "size " + std::to_string(recommenedTex0Size.w) + " " + std::to_string(recommenedTex0Size.h);
    std::vector<std::string> expected = {"Found HMD", size, "eye fov 1.3 1.3", "no tracking"};
    auto at = lines.begin();
    for (const std::string& line : expected) {
        at = std::find(at, lines.end(), line);
        ASSERT_NE(at, lines.end()) << "missing or out of order: " << line;
    }
    for (const char* failure : {"configure failed", "ERROR CREATING RENDER TEXTURE", "could not create simulated HMD"})
        EXPECT_EQ(std::find(lines.begin(), lines.end(), failure), lines.end()) << failure;

    EXPECT_GT(recommenedTex0Size.w, 0);
    EXPECT_EQ(settings.eyeTextureWidth, recommenedTex0Size.w);
    EXPECT_EQ(settings.eyeTextureHeight, recommenedTex0Size.h);

    for (int e = 0; e < 2; ++e) {
        SCOPED_TRACE(e);
        glBindFramebuffer(GL_FRAMEBUFFER, eyeTexBuffer[e]);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        EXPECT_EQ(EyeTexture[e].TexId, eyeTex[e]);
        EXPECT_EQ(EyeTexture[e].Header.API, ovrRenderAPI_OpenGL);
        EXPECT_EQ(EyeTexture[e].Header.TextureSize.w, recommenedTex0Size.w);
        EXPECT_EQ(EyeTexture[e].Header.RenderViewport.Size.h, recommenedTex0Size.h);
        // Built from the camera's clip distances at set-up.
        EXPECT_NEAR(projectedDepth(riftProjection[e], -2), -1, 1e-5);
        EXPECT_NEAR(projectedDepth(riftProjection[e], -400), 1, 1e-4);
    }
    ovrMatrix4f before = riftProjection[0];
    scene.camera->near = 5;
    scene.camera->far = 50;
    EXPECT_EQ(riftProjection[0].M[2][3], before.M[2][3]);

    // The head-mounted frame draws each eye into its framebuffer; the end of
    // frame shows the left eye on the left and the right eye on the right.
    ovrHmd_BeginFrame(Hmd, 0);
    for (int slot = 0; slot < 2; ++slot) {
        ovrEyeType e = Hmd->EyeRenderOrder[slot];
        EyeRenderPose[e] = ovrHmd_GetEyePose(Hmd, e);
        if (e == ovrEye_Left)
            fillEye(e, 1, 0, 0);
        else
            fillEye(e, 0, 0, 1);
    }
    // (The end of frame is this and a swap; the window's front buffer cannot
    // be read back here.)
    hmdShowEyesSideBySide(EyeTexture, overlaygl::windowWidth, overlaygl::windowHeight);
    overlaygl::Rgb left = overlaygl::pixel(200, 300);
    overlaygl::Rgb right = overlaygl::pixel(600, 300);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.b, 50);
    EXPECT_GT(right.b, 200);
    EXPECT_LT(right.r, 50);
    ovrHmd_EndFrame(Hmd, EyeRenderPose, EyeTexture);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
