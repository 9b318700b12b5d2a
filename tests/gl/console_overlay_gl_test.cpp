// What the console draws: the statistics at the top, the prompt with its
// cursor bar, the newest lines and the tracked expressions in the bottom
// right corner, in an 800 x 600 window with the 8 x 13 developer font.

#include <gtest/gtest.h>
#include <stdlib.h>

#include "ScriptConsoleOverlay.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "keyboardMac.hpp"
#include "level.hpp"
#include "overlay_gl_support.hpp"
#include "script.hpp"
#include "services_text.hpp"

namespace {

bool red(overlaygl::Rgb p) { return p.r > 150 && p.g < 60 && p.b < 60; }
bool green(overlaygl::Rgb p) { return p.g > 150 && p.r < 60 && p.b < 60; }
bool white(overlaygl::Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; }
bool lit(overlaygl::Rgb p) { return p.r > 60 || p.g > 60 || p.b > 60; }

TEST(ConsoleOverlayGl, DrawsTheLayout) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    setenv("ORRERY_ALERTS", "stderr", 1);
    Conf settings;
    settings.currentWidth = overlaygl::windowWidth;
    settings.currentHeight = overlaygl::windowHeight;
    conf = &settings;
    Level scene;
    level = &scene;
    ASSERT_TRUE(text.init());
    keyboard = KEYBOARD();

    ASSERT_TRUE(script()->run("track('6*7')"));
    ScriptConsole& con = *console();
    con = ScriptConsole();
    con.write("an engine line");
    con.input = "ab";
    con.visible = true;

    glViewport(0, 0, overlaygl::windowWidth, overlaygl::windowHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    con.draw();

    // Line height 13: the prompt's top is 600 - 13 - 5 - 450 = 132 from the
    // top; the newest line one line and 5 units higher (114). The statistics
    // run down to 239 over the same x, but their lines there start with blanks.
    EXPECT_GT(overlaygl::countPixels(400, 132, 430, 145, white), 0) << "prompt";
    EXPECT_GT(overlaygl::countPixels(400, 114, 520, 127, red), 0) << "engine line";
    EXPECT_EQ(overlaygl::countPixels(400, 96, 520, 109, red), 0) << "nothing above the only line";
    // The cursor bar after "ab" (16 units): x 436, 15 units down from the prompt's top.
    EXPECT_TRUE(white(overlaygl::pixel(436, 140)));
    EXPECT_FALSE(lit(overlaygl::pixel(438, 140)));
    // "6*7=42" is 48 units wide: x 742 to 790, its top 578 from the top.
    EXPECT_GT(overlaygl::countPixels(742, 578, 790, 591, green), 0) << "tracked expression";
    EXPECT_EQ(overlaygl::countPixels(791, 570, 799, 599, lit), 0) << "10 units from the right edge";
    // The statistics from the top, at x 400.
    EXPECT_GT(overlaygl::countPixels(400, 5, 460, 18, white), 0) << "statistics";
    EXPECT_EQ(overlaygl::countPixels(0, 0, 399, 599, lit), 0) << "nothing left of x 400";

    level = nullptr;
    conf = nullptr;
}

}  // namespace
