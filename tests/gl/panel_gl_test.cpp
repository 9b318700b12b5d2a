// Image and text panels drawn under the overlay's projection in the 800 x 600
// window: textures shared per file and released with the last panel, the
// mouse-over image, clipping, and the lines of a right-aligned text panel.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Text.hpp"
#include "bmp.hpp"
#include "conf.hpp"
#include "font_fixtures.hpp"
#include "image_test_support.hpp"
#include "overlay_gl_support.hpp"
#include "panel.hpp"
#include "textpanel.hpp"
#include "timeingMac.hpp"

namespace {

bool red(overlaygl::Rgb p) { return p.r > 200 && p.g < 50 && p.b < 50; }
bool green(overlaygl::Rgb p) { return p.g > 200 && p.r < 50 && p.b < 50; }
bool lit(overlaygl::Rgb p) { return p.r > 100 || p.g > 100 || p.b > 100; }

class PanelGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
        engineTime.timeScale = 1;
    }

    // A 24-bit BMP of one colour; its absolute path.
    Path image(const std::string& name, int width, int height, unsigned char r, unsigned char g, unsigned char b) {
        std::vector<unsigned char> pixels;
        for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {r, g, b});
        Path path;
        path.setAbsolute(folder / name);
        EXPECT_TRUE(bmp.save(path, imagetest::record(pixels, width, height, 3)));
        return path;
    }
    // The overlay's frame and state, a cleared black window.
    void overlay() { overlaygl::clearedOverlayFrame(); }

    overlaygl::WindowSettings settings;
    TempFolder folder;
};

TEST_F(PanelGl, PanelsOfOneFileShareOneTexture) {
    const Path file = image("shared.bmp", 8, 8, 255, 0, 0);
    auto first = std::make_unique<Panel>();
    auto second = std::make_unique<Panel>();
    ASSERT_TRUE(first->load(file, 0));
    ASSERT_TRUE(second->load(file, 0));
    EXPECT_EQ(dupTex.count(file), 0u) << "load reads the header only";
    overlay();
    first->draw();
    second->draw();
    ASSERT_EQ(dupTex.count(file), 1u);
    EXPECT_EQ(first->mainTexture, second->mainTexture);
    EXPECT_EQ(panelTexRefs[file], 2);
    const GLuint name = first->mainTexture;
    EXPECT_TRUE(glIsTexture(name));
    EXPECT_TRUE(red(overlaygl::pixel(4, 4)));

    first.reset();
    EXPECT_EQ(panelTexRefs[file], 1);
    EXPECT_TRUE(glIsTexture(name));
    second.reset();
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(dupTex.count(file), 0u);
    EXPECT_EQ(panelTexRefs.count(file), 0u);
}

TEST_F(PanelGl, LoadingAgainShowsTheNewImageAndReleasesTheOld) {
    const Path redFile = image("red.bmp", 4, 4, 255, 0, 0);
    const Path greenFile = image("green.bmp", 4, 4, 0, 255, 0);
    Panel panel;
    ASSERT_TRUE(panel.load(redFile, 0));
    overlay();
    panel.draw();
    const GLuint redTexture = panel.mainTexture;
    ASSERT_TRUE(panel.load(greenFile, 0));
    EXPECT_FALSE(glIsTexture(redTexture));
    EXPECT_EQ(panelTexRefs.count(redFile), 0u);
    overlay();
    panel.draw();
    EXPECT_TRUE(green(overlaygl::pixel(2, 2)));
    EXPECT_EQ(panelTexRefs[greenFile], 1);
    // A file that cannot be read leaves the slot's picture as it was.
    panel.load(Path("nowhere.bmp"), 0);
    overlay();
    panel.draw();
    EXPECT_TRUE(green(overlaygl::pixel(2, 2)));
}

TEST_F(PanelGl, MouseoverImageReplacesOrFades) {
    Panel panel;
    ASSERT_TRUE(panel.load(image("main.bmp", 16, 16, 255, 0, 0), 0));
    ASSERT_TRUE(panel.load(image("over.bmp", 16, 16, 0, 255, 0), 1));
    panel.scale = FloatVector2d(100, 100);
    struct Step {
        bool over;
        bool (*seen)(overlaygl::Rgb);
    };
    // Fade 0: the mouse-over image at once, the main image again at once.
    for (const Step& step : {Step{false, red}, Step{true, green}, Step{false, red}}) {
        panel.mouseover = step.over;
        overlay();
        panel.draw();
        EXPECT_TRUE(step.seen(overlaygl::pixel(50, 50))) << step.over;
    }
    // Fade 30 at movement factor 1: a thirtieth per draw, both quads drawn.
    panel.mouseoverFade = 30;
    panel.mouseover = true;
    for (int i = 0; i < 15; ++i) panel.draw();
    EXPECT_NEAR(panel.mouseoverMix, 0.5f, 1e-4);
    overlay();
    panel.draw();
    // The main image at 1 - m over black, the mouse-over image at m over that.
    const float m = 16.0f / 30;
    const overlaygl::Rgb mixed = overlaygl::pixel(50, 50);
    EXPECT_NEAR(mixed.r, 255 * (1 - m) * (1 - m), 4);
    EXPECT_NEAR(mixed.g, 255 * m, 4);
    panel.mouseover = false;
    panel.draw();
    EXPECT_NEAR(panel.mouseoverMix, 16.0f / 30 - 1.0f / 30, 1e-4);
    // Enabling after disabling starts over from the main image.
    panel.disableMouseover();
    panel.enableMouseover();
    EXPECT_EQ(panel.mouseoverMix, 0);
    panel.enableMouseover();
    panel.mouseoverMix = 0.25f;
    panel.enableMouseover();
    EXPECT_EQ(panel.mouseoverMix, 0.25f);
}

TEST_F(PanelGl, ScissorClipsInOverlayPixels) {
    Panel panel;
    panel.scale = FloatVector2d(800, 600);
    panel.scissor(0, 0, 100, 50);
    overlay();
    panel.draw();
    EXPECT_EQ(overlaygl::countPixels(0, 0, 799, 599, lit), 100 * 50);
    EXPECT_TRUE(lit(overlaygl::pixel(99, 49)));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    panel.scissor(0, 0, -100, 50);
    overlay();
    panel.draw();
    EXPECT_EQ(overlaygl::countPixels(0, 0, 799, 599, lit), 0);
    panel.scissorOff();
    overlay();
    panel.draw();
    EXPECT_EQ(overlaygl::countPixels(0, 0, 799, 599, lit), 800 * 600);
}

TEST_F(PanelGl, RightAlignedLinesEndAtTheBoxsLeft) {
    Path fontFile;
    fontFile.setAbsolute(folder / "solid.kxf");
    writeFile(fontFile.getAbsolute(), kxffile::encode(fontfixture::font(64, 128, true)));
    const int font = text.addFont(fontFile);
    TextPanel panel;
    panel.fontIndex = font;
    panel.setText("AAA\nA\n");
    panel.align = "right";
    panel.pos = FloatVector3d(300, -100, 0);
    overlay();
    panel.draw();
    // Each line ends where its ink ends when drawn from the box's left edge less its width.
    const FloatVector2d three = text.getSize(font, "AAA"), one = text.getSize(font, "A");
    const FontGlyph& a = text.fonts[static_cast<size_t>(font)]->glyphs['A'];
    const int top = 100 - static_cast<int>(a.offsetY);
    const int lineHeight = text.leading(font);
    EXPECT_EQ(overlaygl::countPixels(0, top, 799, top + a.height - 1, lit), 3 * a.width * a.height);
    EXPECT_EQ(overlaygl::countPixels(300 - static_cast<int>(three.x) + static_cast<int>(a.offsetX), top,
                                     300 + static_cast<int>(a.offsetX) - 1, top + a.height - 1, lit),
              3 * a.width * a.height);
    EXPECT_EQ(overlaygl::countPixels(300 - static_cast<int>(one.x) + static_cast<int>(a.offsetX), top + lineHeight,
                                     300 + static_cast<int>(a.offsetX) - 1, top + lineHeight + a.height - 1, lit),
              a.width * a.height);
    EXPECT_EQ(panel.screenPos.x, 300 - panel.scale.x);
    EXPECT_EQ(panel.screenPos.y, -100);
}

}  // namespace
