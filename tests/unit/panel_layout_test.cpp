// Where image panels and text panels lay out: their recorded screen boxes for
// each way of giving position and size, the scissor boxes, and the mouse-over
// cross-fade. No window: drawing calls reach no context.

#include <gtest/gtest.h>

#include <string>

#include "Text.hpp"
#include "conf.hpp"
#include "font_fixtures.hpp"
#include "panel.hpp"
#include "script_test_support.hpp"
#include "textpanel.hpp"
#include "timeingMac.hpp"

namespace {

struct Frame {
    float width, height;
};

class PanelLayout : public ::testing::Test {
protected:
    void SetUp() override {
        kept = conf;
        conf = &settings;
        // The cross-fade steps scale with this global, and MouseoverCrossFade leaves it at 2.
        engineTime.timeScale = 1;
    }
    void TearDown() override { conf = kept; }
    // Eye texture and window get the same size, so overlay units are window pixels. Call it before
    // drawing: fractions and centring are worked out from this size.
    void frame(Frame f) {
        settings.eyeTextureWidth = f.width;
        settings.eyeTextureHeight = f.height;
        settings.currentWidth = static_cast<int>(f.width);
        settings.currentHeight = static_cast<int>(f.height);
    }
    Conf settings;
    Conf* kept = nullptr;
};

TEST_F(PanelLayout, ImagePanelScreenBoxes) {
    struct Case {
        const char* what;
        Frame frame;
        void (*set)(Panel&);
        float x, y, w, h;
    };
    const Case cases[] = {
        {"defaults", {800, 600}, [](Panel&) {}, 0, 0, 1001, 100},
        {"pixels",
         {800, 600},
         [](Panel& p) {
             p.pos = FloatVector3d(10, -20, 3);
             p.scale = FloatVector2d(30, 40);
         },
         10,
         -20,
         30,
         40},
        {"percent",
         {800, 600},
         [](Panel& p) {
             p.percent = true;
             p.pos = FloatVector3d(0.25f, -0.5f, 0);
             p.scale = FloatVector2d(0.5f, 0.25f);
         },
         200,
         -300,
         400,
         150},
        // The reference area of 1.6 on 1280 x 1024 is 1280 x 800 from y -112.
        {"smartCenter, taller overlay",
         {1280, 1024},
         [](Panel& p) {
             // smartCenter alone makes pos and scale fractions, here of the reference area: 1280 /
             // 1.6 = 800 high, with (1024 - 800) / 2 = 112 above it. So y is -112 - 0.5 x 800 =
             // -512 and the height 0.1 x 800 = 80.
             p.smartCenter = 1.6f;
             p.pos = FloatVector3d(0.5f, -0.5f, 0);
             p.scale = FloatVector2d(0.25f, 0.1f);
         },
         640,
         -512,
         320,
         80},
        {"smartCenter, wider overlay, centre ignored",
         {1600, 600},
         [](Panel& p) {
             // The area is 600 x 2 = 1200 wide and starts at (1600 - 1200) / 2 = 200.
             p.smartCenter = 2;
             p.center = true;
             p.scale = FloatVector2d(1, 1);
         },
         200,
         0,
         1200,
         600},
        {"wide image kept",
         {800, 600},
         [](Panel& p) {
             p.forceTexture(0);
             // The image is 2 to 1, so the height of 100 stays and the width becomes 200 in place
             // of 400.
             p.imageSize = FloatVector2d(256, 128);
             p.keepAspectRatio = true;
             p.scale = FloatVector2d(400, 100);
         },
         0,
         0,
         200,
         100},
        {"tall image kept",
         {800, 600},
         [](Panel& p) {
             p.forceTexture(0);
             // For an image taller than wide the width stays instead: 400 at 1 to 2 gives a height
             // of 800, more than scale asked for.
             p.imageSize = FloatVector2d(128, 256);
             p.keepAspectRatio = true;
             p.scale = FloatVector2d(400, 100);
         },
         0,
         0,
         400,
         800},
        {"centred",
         {1280, 720},
         [](Panel& p) {
             // pos plays no part: x is (1280 - 200) / 2 = 540 and y is -(720 - 100) / 2 = -310.
             p.center = true;
             p.pos = FloatVector3d(77, -88, 0);
             p.scale = FloatVector2d(200, 100);
         },
         540,
         -310,
         200,
         100},
        {"mirrored",
         {800, 600},
         [](Panel& p) {
             p.pos = FloatVector3d(300, -10, 0);
             // A negative width runs left from pos, from 300 to 100. The recorded box still has
             // its left edge in x and a positive width, as a test for a point inside it needs.
             p.scale = FloatVector2d(-200, 100);
         },
         100,
         -10,
         200,
         100},
        {"turned about its centre",
         {800, 600},
         [](Panel& p) {
             p.pos = FloatVector3d(100, -100, 0);
             p.scale = FloatVector2d(40, 20);
             // This pivot puts the panel's centre on pos. Unturned, the box would be 40 x 20
             // around (100, -100); the quarter turn swaps the sides, so it starts at 100 - 10 = 90
             // and -100 + 20 = -80.
             p.pivot = FloatVector2d(0.5f, -0.5f);
             p.rot.z = 90;
         },
         90,
         -80,
         20,
         40},
    };
    for (const Case& c : cases) {
        frame(c.frame);
        Panel panel;
        c.set(panel);
        // Kept for the check below that draw() leaves scale.x as the caller set it, even where the
        // drawn width differs.
        const FloatVector2d scale = panel.scale;
        panel.draw();
        EXPECT_NEAR(panel.screenPos.x, c.x, 1e-3) << c.what;
        EXPECT_NEAR(panel.screenPos.y, c.y, 1e-3) << c.what;
        EXPECT_EQ(panel.screenPos.z, panel.pos.z) << c.what;
        EXPECT_NEAR(panel.screenSize.x, c.w, 1e-3) << c.what;
        EXPECT_NEAR(panel.screenSize.y, c.h, 1e-3) << c.what;
        EXPECT_EQ(panel.scale.x, scale.x) << c.what;
        // Hidden or transparent, a panel keeps the box it had.
        panel.pos.x += 1000;
        // The two reasons not to draw are tried one at a time, first alpha and then visible. Since
        // pos has moved, a newly recorded box would stand elsewhere unless the panel is centred.
        panel.color.a = 0;
        panel.draw();
        panel.color.a = 1;
        panel.visible = false;
        panel.draw();
        EXPECT_NEAR(panel.screenPos.x, c.x, 1e-3) << c.what;
    }
}

TEST_F(PanelLayout, ScissorBoxes) {
    struct Case {
        const char* what;
        ScissorRect rect;
        bool percent;
        float aspect;
        bool flipY;
        // Here y counts from the bottom edge, as in OpenGL's scissor. With flipY the rect hangs
        // from the top: 900 - 0 - 50 = 850. At aspect 2, half of the 800 high area is 400, and 900
        // - 50 - 400 = 450. Negative sizes become 0 before the flip, so y -5 gives 895; glScissor
        // itself rejects a negative size.
        ScissorBox box;
    };
    // A 1600 x 900 frame: aspect 4/3 gives a 1200 x 900 area from x 200, aspect
    // 2 an 1600 x 800 area from y -50.
    const Case cases[] = {
        {"image panel pixels", {0, 0, 100, 50}, false, 1, true, {0, 850, 100, 50}},
        {"text panel pixels", {10, 20, 100, 50}, false, 1, false, {10, 20, 100, 50}},
        {"fractions of the frame", {0.5f, -0.5f, 0.25f, 0.5f}, true, 0, true, {800, 0, 400, 450}},
        {"fractions of a narrower area", {0, 0, 0.5f, 1}, true, 4.0f / 3, false, {200, 0, 600, 900}},
        {"fractions of a wider area", {0, 0, 1, 0.5f}, true, 2, true, {0, 450, 1600, 400}},
        {"negative sizes clip everything", {5, -5, -10, -20}, false, 0, true, {5, 895, 0, 0}},
        {"negative fractions clip everything", {0.5f, 0, -1, 0.5f}, true, 0, false, {800, 450, 0, 450}},
    };
    for (const Case& c : cases) {
        const ScissorBox box = scissorBox(c.rect, c.percent, c.aspect, 1600, 900, c.flipY);
        EXPECT_EQ(box.x, c.box.x) << c.what;
        EXPECT_EQ(box.y, c.box.y) << c.what;
        EXPECT_EQ(box.w, c.box.w) << c.what;
        EXPECT_EQ(box.h, c.box.h) << c.what;
    }
}

TEST_F(PanelLayout, MouseoverCrossFade) {
    frame({800, 600});
    Panel panel;
    // A mouse-over image whose texture is there already.
    panel.hasMouseoverImage = true;
    panel.mouseoverTextureReady = true;
    panel.mouseover = true;
    panel.draw();
    EXPECT_EQ(panel.mouseoverMix, 0) << "fade 0 swaps the images instead";
    panel.mouseoverFade = 30;
    for (int i = 0; i < 3; ++i) panel.draw();
    EXPECT_NEAR(panel.mouseoverMix, 3.0f / 30, 1e-6);
    engineTime.timeScale = 2;
    // A time scale of 2 doubles the step of 1/30 per draw, so 3/30 becomes 5/30. Once the pointer
    // is off the panel, the same step takes it back.
    panel.draw();
    EXPECT_NEAR(panel.mouseoverMix, 5.0f / 30, 1e-6);
    panel.mouseover = false;
    panel.draw();
    EXPECT_NEAR(panel.mouseoverMix, 3.0f / 30, 1e-6);
    // Disabling freezes the mix where it is; enabling sets it to 0 at once, with no draw needed.
    panel.disableMouseover();
    panel.draw();
    EXPECT_NEAR(panel.mouseoverMix, 3.0f / 30, 1e-6) << "no steps while disabled";
    panel.enableMouseover();
    EXPECT_EQ(panel.mouseoverMix, 0);
}

class TextPanelLayout : public PanelLayout {
protected:
    void SetUp() override {
        // GoogleTest calls just this override, so the base has to be called by hand. Without it
        // kept stays null and the inherited TearDown would leave conf null.
        PanelLayout::SetUp();
        scripttest::resources();
        const std::string file = scripttest::resources() + "panel_layout_font.kxf";
        scripttest::writeFile(file, kxffile::encode(fontfixture::font(64, 128)));
        Path path;
        path.setAbsolute(file);
        font = text.addFont(path);
        scripttest::writeFile(file + "2.kxf", kxffile::encode(fontfixture::font(128, 128)));
        path.setAbsolute(file + "2.kxf");
        otherFont = text.addFont(path);
    }
    int font = 0;
    int otherFont = 0;
};

TEST_F(TextPanelLayout, SetTextMeasuresAndDrawLaysOut) {
    frame({1600, 900});
    TextPanel panel;
    panel.fontIndex = font;
    // setText() sets scale to the measured text size at once, before any draw.
    panel.setText("Hello\nWorld");
    const FloatVector2d size = text.getSize(font, "Hello\nWorld");
    EXPECT_EQ(panel.scale.x, size.x);
    EXPECT_EQ(panel.scale.y, size.y);
    panel.pos = FloatVector3d(12, -34, 2);
    panel.draw();
    EXPECT_EQ(panel.screenPos.x, 12);
    EXPECT_EQ(panel.screenPos.y, -34);
    EXPECT_EQ(panel.screenPos.z, 2);
    EXPECT_EQ(panel.screenSize.x, size.x);

    // Percent with smartCenter 1: fractions of the 900 x 900 square from x 350.
    panel.percent = true;
    panel.pos = FloatVector3d(0, 0, 0);
    panel.scale = FloatVector2d(1, 1);
    panel.draw();
    EXPECT_EQ(panel.screenPos.x, 350);
    EXPECT_EQ(panel.screenPos.y, 0);
    EXPECT_EQ(panel.screenSize.x, 900);
    EXPECT_EQ(panel.screenSize.y, 900);
    // A new text keeps the pixels per unit of scale.
    panel.scale = FloatVector2d(0.5f, 0.25f);
    panel.setText("Hello\nWorld");
    panel.setText("Hello\nWorld\nHello\nWorld");
    const FloatVector2d taller = text.getSize(font, "Hello\nWorld\nHello\nWorld");
    EXPECT_FLOAT_EQ(panel.scale.y, 0.25f * taller.y / size.y);
    // smartCenter 0: fractions of the window; centred: whatever pos says.
    panel.smartCenter = 0;
    panel.pos = FloatVector3d(0.5f, -0.5f, 0);
    panel.scale = FloatVector2d(0.25f, 0.5f);
    panel.draw();
    EXPECT_EQ(panel.screenPos.x, 800);
    EXPECT_EQ(panel.screenPos.y, -450);
    panel.center = true;
    panel.draw();
    // The size is 0.25 x 1600 = 400 by 0.5 x 900 = 450, so the centred box starts at (1600 - 400)
    // / 2 = 600 and -(900 - 450) / 2 = -225.
    EXPECT_EQ(panel.screenPos.x, 800 - 200);
    EXPECT_EQ(panel.screenPos.y, -450 + 225);
    // Transparent: nothing drawn, the box stays.
    panel.center = false;
    panel.color.a = 0;
    panel.draw();
    // With center off, a draw would record 800 again; 600 shows that the box was kept.
    EXPECT_EQ(panel.screenPos.x, 600);
}

TEST_F(TextPanelLayout, KeptAspectAndAlignedBoxes) {
    frame({800, 600});
    TextPanel panel;
    panel.fontIndex = font;
    panel.setText("Hello");  // wider than tall
    const FloatVector2d size = panel.scale;
    ASSERT_GT(size.x, size.y);
    panel.keepAspectRatio = true;
    // Width is asked for four times and height twice. For text wider than tall the height decides,
    // so the width ends at twice as well.
    panel.scale = FloatVector2d(size.x * 4, size.y * 2);
    panel.draw();
    EXPECT_FLOAT_EQ(panel.screenSize.x, size.x * 2);
    EXPECT_FLOAT_EQ(panel.screenSize.y, size.y * 2);
    // Centred text records the box it drew, centred on pos.
    panel.keepAspectRatio = false;
    panel.scale = size;
    panel.align = "center";
    panel.pos = FloatVector3d(400, -300, 0);
    panel.draw();
    const FloatVector2d smart = text.getSizeSmart(font, "Hello");
    // pos is the middle on both axes. The top edge is half a height above it, which is added
    // because y grows upwards.
    EXPECT_FLOAT_EQ(panel.screenPos.x, 400 - smart.x / 2);
    EXPECT_FLOAT_EQ(panel.screenPos.y, -300 + smart.y / 2);
    EXPECT_FLOAT_EQ(panel.screenSize.x, smart.x);
    EXPECT_FLOAT_EQ(panel.screenSize.y, smart.y);
}

TEST_F(TextPanelLayout, SpacingOrLeadingChangesMeasureAgain) {
    frame({800, 600});
    TextPanel panel;
    panel.fontIndex = font;
    panel.setText("AB");
    const float narrow = panel.scale.x;
    // The spacing belongs to the shared font and not to the panel, so it is set back to 1 further
    // down.
    Font& used = *text.fonts[static_cast<size_t>(font)];
    used.spacing = 2;
    // The draw finds that the font's spacing is no longer the one the panel was measured with, and
    // measures again.
    panel.draw();
    EXPECT_GT(panel.scale.x, narrow);
    EXPECT_EQ(panel.measuredSpacing, 2);
    used.spacing = 1;
    // Another font keeps the old box until the next setText.
    panel.scale = FloatVector2d(narrow, panel.scale.y);
    // Set by hand to match the restored spacing, so that the draw below is not made to measure
    // again by the earlier change.
    panel.measuredSpacing = 1;
    const FloatVector2d kept = panel.scale;
    panel.fontIndex = otherFont;
    panel.draw();
    EXPECT_EQ(panel.scale.x, kept.x);
}

}  // namespace
