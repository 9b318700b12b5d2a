// The head-mounted-display set-up with the simulated DK2: what it logs, the
// per-eye framebuffers, the projections, and the device's end of frame that
// shows both eye images side by side.

#include <gtest/gtest.h>
#include <stdlib.h>
#include "gl.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "DrawPanels.hpp"
#include "Text.hpp"
#include "camera.hpp"
#include "conf_test_support.hpp"
#include "level.hpp"
#include "overlay_gl_support.hpp"
#include "panel.hpp"
#include "rift.hpp"
#include "textpanel.hpp"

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
    // be read back here.) Each picture keeps its shape: as large as fits in
    // its half of the window, in the middle, black around it.
    hmdShowEyesSideBySide(EyeTexture, overlaygl::windowWidth, overlaygl::windowHeight);
    overlaygl::Rgb left = overlaygl::pixel(200, 300);
    overlaygl::Rgb right = overlaygl::pixel(600, 300);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.b, 50);
    EXPECT_GT(right.b, 200);
    EXPECT_LT(right.r, 50);
    const float scale = std::min(400.0f / recommenedTex0Size.w, 600.0f / recommenedTex0Size.h);
    const int shownHeight = static_cast<int>(recommenedTex0Size.h * scale + 0.5f);
    int redRows = 0;
    for (int y = 0; y < overlaygl::windowHeight; ++y) redRows += overlaygl::pixel(200, y).r > 200 ? 1 : 0;
    EXPECT_NEAR(redRows, shownHeight, 2) << "the left eye's picture keeps its shape";
    ovrHmd_EndFrame(Hmd, EyeRenderPose, EyeTexture);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// While the head-mounted frame draws an eye, the overlay, laid out in window
// pixels, shows in the window-shaped middle of the eye's picture: an image
// panel and the text panel on it stay together where the window would show
// them. And a perspective without the device's lens (widescreen off) takes
// the picture's shape, not the window's, so round things stay round.
TEST(RiftGl, AnEyeShowsTheOverlayAndTheViewInItsOwnShape) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    ScopedEnv simulated("ORRERY_HMD", "simulate");
    setenv("ORRERY_ALERTS", "stderr", 1);
    CurrentConf current;
    Conf& settings = current.settings;
    settings.currentWidth = overlaygl::windowWidth;
    settings.currentHeight = overlaygl::windowHeight;
    settings.widescreenOn = false;
    DeviceOfTheTest device;
    ScopedResourceBase resources(ORRERY_BUILD_TOOLS);  // the developer font
    ASSERT_TRUE(text.init());
    Level scene;
    level = &scene;
    riftInit();
    ASSERT_NE(Hmd, nullptr);
    const int eyeWidth = recommenedTex0Size.w, eyeHeight = recommenedTex0Size.h;
    ASSERT_LT(eyeWidth * overlaygl::windowHeight, eyeHeight * overlaygl::windowWidth)
        << "a picture taller than the window";

    Panel board;
    board.pos = FloatVector3d(100, -100, 0);
    board.scale = FloatVector2d(200, 60);
    board.color = Color(1, 0, 0, 1);
    TextPanel words;
    words.pos = FloatVector3d(110, -110, 1);
    words.color = Color(1, 1, 1, 1);
    words.setText("MMMMMMMM");
    scene.panels.push_back(&board);
    scene.textPanels.push_back(&words);

    drawingEye = true;
    glBindFramebuffer(GL_FRAMEBUFFER, eyeTexBuffer[0]);
    glViewport(0, 0, eyeWidth, eyeHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawPanels(false);
    scene.camera->adjust();
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    drawingEye = false;

    // The window's 800 x 600 pixels at their size across the picture's width, in its middle:
    // window (x, y from the top) is the picture's GL pixel (x, bottom + 600 - y).
    ASSERT_EQ(eyeWidth, overlaygl::windowWidth);
    const int bottom = (eyeHeight - overlaygl::windowHeight) / 2;
    std::vector<unsigned char> picture(static_cast<size_t>(eyeWidth) * eyeHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, eyeWidth, eyeHeight, GL_RGB, GL_UNSIGNED_BYTE, picture.data());
    auto eyePixel = [&](int x, int yFromTop) {
        const unsigned char* p =
            &picture[(static_cast<size_t>(bottom + overlaygl::windowHeight - 1 - yFromTop) * eyeWidth + x) * 3];
        return overlaygl::Rgb{p[0], p[1], p[2]};
    };
    int boardPixels = 0, wordPixels = 0, elsewhere = 0;
    for (int y = 0; y < overlaygl::windowHeight; ++y)
        for (int x = 0; x < overlaygl::windowWidth; ++x) {
            const overlaygl::Rgb p = eyePixel(x, y);
            const bool onBoard = x >= 100 && x < 300 && y >= 100 && y < 160;
            const bool red = p.r > 200 && p.g < 60 && p.b<60, white = p.r> 200 && p.g > 200 && p.b > 200;
            if (red && onBoard) ++boardPixels;
            if (white && onBoard) ++wordPixels;
            if ((red || white) && !onBoard) ++elsewhere;
        }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, overlaygl::windowWidth, overlaygl::windowHeight);
    scene.panels.clear();
    scene.textPanels.clear();
    EXPECT_GT(boardPixels, 8000) << "the board where the window shows it";
    EXPECT_GT(wordPixels, 20) << "the words on the board";
    EXPECT_EQ(elsewhere, 0);
    // gluPerspective's x and y scales: their ratio is the aspect it was given.
    EXPECT_NEAR(projection[5] / projection[0], static_cast<float>(eyeWidth) / eyeHeight, 1e-3);
}

}  // namespace
