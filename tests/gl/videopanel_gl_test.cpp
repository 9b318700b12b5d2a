// Video panels drawn under the overlay's projection in the 800 x 600 window:
// the plain rectangle of a new panel, picture slots on units 0 to 3, the
// panel's fragment program and its parameters, and video sources, whose
// frames stay empty on this platform.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DrawPanels.hpp"
#include "ScriptConsole.hpp"
#include "VideoMac.hpp"
#include "conf.hpp"
#include "editor.hpp"
#include "level_test_support.hpp"
#include "overlay_gl_support.hpp"
#include "panel.hpp"
#include "resource_pictures.hpp"
#include "shader.hpp"
#include "videopanel.hpp"

namespace {

using overlaygl::Rgb;
using overlaygl::colour::green;
using overlaygl::colour::red;
using overlaygl::colour::white;

// A program that shows texture 0, and one that shows its local parameter 0.
const char* const showTexture0 = "!!ARBfp1.0\nTEX result.color, fragment.texcoord[0], texture[0], 2D;\nEND\n";
const char* const showParameter0 = "!!ARBfp1.0\nMOV result.color, program.local[0];\nEND\n";

class VideoPanelGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
        scripttest::clearConsole();
        while (glGetError() != GL_NO_ERROR) {}
    }
    void TearDown() override {
        shader.reset();
        glActiveTextureARB(GL_TEXTURE0_ARB);
    }

    // A 4 x 4 BMP of one colour; its name relative to the resource folder.
    std::string picture(const std::string& name, unsigned char r, unsigned char g, unsigned char b) {
        std::vector<unsigned char> pixels;
        for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), {r, g, b});
        return folder.bmp(name, pixels, 4, 4);
    }
    // The overlay's frame over a cleared black window, then the panel.
    void draw(VideoPanel& panel) {
        overlaygl::clearedOverlayFrame();
        panel.draw();
    }
    // The texture bound on a unit, and whether 2D texturing is on there.
    static GLint boundOn(int unit) {
        glActiveTextureARB(GL_TEXTURE0_ARB + static_cast<GLenum>(unit));
        GLint name = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        return glIsEnabled(GL_TEXTURE_2D) ? name : -1;
    }
    static bool whole(bool (*test)(Rgb)) {
        for (int x : {1, 400, 798})
            for (int y : {1, 300, 598})
                if (!test(overlaygl::pixel(x, y))) return false;
        return true;
    }

    overlaygl::WindowSettings settings;
    overlaygl::ResourceFolder folder{"video-gl"};
};

TEST_F(VideoPanelGl, NewPanelIsAWhiteWindowAndShareOneBlank) {
    VideoPanel panel;
    const unsigned char* blank = videoBlank();
    VideoPanel other;
    EXPECT_EQ(videoBlank(), blank) << "allocated once";
    EXPECT_EQ(blank[0] + blank[videoBlankBytes - 1], 0);
    draw(panel);
    EXPECT_TRUE(whole(white));
    panel.visible = false;
    draw(panel);
    EXPECT_FALSE(white(overlaygl::pixel(400, 300)));
}

TEST_F(VideoPanelGl, PictureSlotsBindOnTheirUnits) {
    const std::string redFile = picture("red.bmp", 255, 0, 0);
    const std::string greenFile = picture("green.bmp", 0, 255, 0);
    VideoPanel panel;
    ASSERT_TRUE(panel.load(1, "picture:" + redFile));
    EXPECT_EQ(scripttest::lastMessage(), "picture '" + redFile + "', loaded successfully");
    draw(panel);
    EXPECT_TRUE(whole(red));
    const GLint redTexture = panel.pictures["picture:" + redFile];
    EXPECT_EQ(boundOn(0), redTexture);

    // Slots 2 to 4 on units 1 to 3; an empty slot leaves its unit off; a
    // fifth slot replaces the texture of the unit made active last.
    ASSERT_TRUE(panel.load(3, "picture:" + greenFile));
    ASSERT_TRUE(panel.load(4, "picture:" + redFile));
    ASSERT_TRUE(panel.load(5, "picture:" + greenFile));
    const GLint greenTexture = panel.pictures["picture:" + greenFile];
    draw(panel);
    EXPECT_EQ(boundOn(1), -1);
    EXPECT_EQ(boundOn(2), greenTexture);
    EXPECT_EQ(boundOn(3), greenTexture);
    EXPECT_NE(panel.pictures["picture:" + redFile], redTexture) << "every load makes a new texture";

    // Slot 0 or below changes nothing; an empty text empties the slot and
    // keeps the list's length.
    EXPECT_FALSE(panel.load(0, "picture:" + redFile));
    EXPECT_FALSE(panel.load(-3, ""));
    ASSERT_EQ(panel.slots.size(), 5u);
    EXPECT_TRUE(panel.load(3, ""));
    ASSERT_EQ(panel.slots.size(), 5u);
    EXPECT_EQ(panel.slots[2], "");

    // An unreadable picture and an unknown prefix: their lines, and the slot
    // keeps the text.
    EXPECT_FALSE(panel.load(2, "picture:" + folder.relative("nope.bmp")));
    EXPECT_EQ(scripttest::lastMessage().substr(0, 20), "Error loading file '");
    EXPECT_FALSE(panel.load(1, "movie:x"));
    EXPECT_EQ(scripttest::lastMessage(),
              "error, unknown video source type 'movie:x', should be file:, picture: or camera:");
    EXPECT_EQ(panel.slots[0], "movie:x");
}

TEST_F(VideoPanelGl, ProgramAndParameters) {
    overlaygl::DriverProgramFlags programFlags;
    if (!hardware.fragmentProgram) GTEST_SKIP() << "no fragment programs";
    VideoPanel panel;
    ASSERT_TRUE(panel.load(1, "picture:" + picture("red.bmp", 255, 0, 0)));
    panel.color = Color(0, 0, 1, 1);  // the fixed-function stages would tint the picture
    const size_t programsBefore = shader.programs.size();
    ASSERT_TRUE(panel.loadShader(showTexture0));
    ASSERT_TRUE(panel.loadShader(showTexture0));
    EXPECT_EQ(shader.programs.size(), programsBefore + 1) << "one program per text";
    ASSERT_TRUE(panel.loadShader(""));
    draw(panel);
    EXPECT_TRUE(whole(red));

    // Parameter 0 counts as 1; reading parameter 3 gives zeros and makes
    // nothing; setting it extends the list with zeros.
    ASSERT_TRUE(panel.loadShader(showParameter0));
    panel.shaderParameter(0, FloatVector4d(0, 1, 0, 1));
    const FloatVector4d third = panel.shaderParameter(3);
    EXPECT_EQ(third.x + third.y + third.z + third.w, 0);
    EXPECT_EQ(panel.shaderParameters.size(), 1u) << "a getter grows nothing";
    panel.shaderParameter(3, FloatVector4d(0, 0, 0, 0));
    ASSERT_EQ(panel.shaderParameters.size(), 3u);
    shader.set(panel.fragmentProgram);
    glProgramLocalParameter4fARB(GL_FRAGMENT_PROGRAM_ARB, 2, 1, 1, 1, 1);
    draw(panel);
    EXPECT_TRUE(whole(green));
    GLfloat sent[4] = {1, 1, 1, 1};
    glGetProgramLocalParameterfvARB(GL_FRAGMENT_PROGRAM_ARB, 2, sent);
    EXPECT_EQ(sent[0] + sent[1] + sent[2] + sent[3], 0) << "the zeros are sent too";
    ASSERT_TRUE(panel.loadShader(showTexture0));
    EXPECT_EQ(shader.programs.size(), programsBefore + 2);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

TEST_F(VideoPanelGl, WhatTheOverlayDrawsAfterAPanelKeepsItsOwnColours) {
    overlaygl::DriverProgramFlags programFlags;
    if (!hardware.fragmentProgram) GTEST_SKIP() << "no fragment programs";
    leveltest::CurrentLevel current;
    VideoPanel* panel = new VideoPanel;
    current.scene.videoPanels.push_back(panel);
    ASSERT_TRUE(panel->load(1, "picture:" + picture("red.bmp", 255, 0, 0)));
    ASSERT_TRUE(panel->loadShader(showParameter0));
    panel->shaderParameter(1, FloatVector4d(0, 1, 0, 1));
    overlaygl::EditorItemsSetAside editorItems;
    Panel* editorPanel = new Panel;
    editorPanel->pos = FloatVector3d(100, -100, 0);
    editorPanel->scale = FloatVector2d(200, 100);
    editorPanel->color = Color(1, 0, 0, 1);
    editorPanels.push_back(editorPanel);
    overlaygl::clearedOverlayFrame();
    drawPanels();
    EXPECT_TRUE(green(overlaygl::pixel(600, 400))) << "the panel through its program";
    EXPECT_TRUE(red(overlaygl::pixel(200, 150))) << "the editor's panel in its own colour";
}

TEST_F(VideoPanelGl, VideoSourcesWithEmptyFramesDrawNothing) {
    VideoPanel panel;
    ASSERT_TRUE(panel.load(3, "camera:2"));
    ASSERT_TRUE(panel.load(4, "camera:2"));
    ASSERT_TRUE(panel.load(1, "camera:"));
    const VideoSource* camera = panel.source("camera:2");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->deviceIndex, 1);
    EXPECT_EQ(panel.source("camera:")->deviceIndex, 0);
    EXPECT_TRUE(console()->messages.empty()) << "a camera that opens writes nothing";

    // Movie files never open here: the line once, then the registered source.
    EXPECT_FALSE(panel.load(2, "file:movie.avi"));
    EXPECT_EQ(scripttest::lastMessage(), "error loading video");
    scripttest::clearConsole();
    EXPECT_TRUE(panel.load(2, "file:movie.avi"));
    EXPECT_TRUE(console()->messages.empty());

    // Settings reach the source a slot names; one source serves both slots.
    EXPECT_EQ(panel.fps(3), -1) << "a rate never given";
    panel.fps(3, 25);
    panel.frame(4, 7.9f);
    EXPECT_EQ(panel.fps(4), 25);
    EXPECT_FLOAT_EQ(panel.frame(3), 7.9f);
    EXPECT_EQ(camera->frameIndex, 7);
    panel.autoplay(3, false);
    EXPECT_FALSE(camera->autoplay);
    EXPECT_EQ(panel.frame(5), 0) << "a slot without a source";
    EXPECT_EQ(panel.fps(0), 0);
    EXPECT_EQ(panel.slots.size(), 4u) << "a getter grows nothing";

    // Their empty frames get no texture: nothing is bound and no GL error.
    draw(panel);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    for (int unit = 0; unit < 4; ++unit) EXPECT_EQ(boundOn(unit), -1) << unit;
    EXPECT_TRUE(whole(white));
}

}  // namespace
