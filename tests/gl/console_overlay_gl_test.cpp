// What the console draws: the statistics at the top, the prompt with its
// cursor bar, the newest lines and the tracked expressions in the bottom
// right corner, where its layout puts them in an 800 x 600 window, with the
// developer font the build makes.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <vector>

#include "ScriptConsoleOverlay.hpp"
#include "Text.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "keyboardMac.hpp"
#include "level.hpp"
#include "overlay_gl_support.hpp"
#include "script.hpp"
#include "timeingMac.hpp"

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
    // The build's tools folder stands for the resource folder, whose
    // "developer.kxf" the font table finds.
    ScopedResourceBase resources(ORRERY_BUILD_TOOLS);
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

    // Rows are the font's line distance apart; the newest line is one row
    // above the prompt.
    const Font& font = *text.fonts[0];
    const Array<float> trackedHeights{text.getSize(0, "6*7=42").y};
    const ConsoleLayout layout = consoleLayout(800, 600, static_cast<float>(text.leading(0)), 19, trackedHeights);
    const int left = static_cast<int>(layout.left);
    ASSERT_GT(left, 5);
    const int line = static_cast<int>(layout.pitch);
    ASSERT_GT(line, 5);
    const int prompt = static_cast<int>(-layout.promptY);
    const int newest = prompt - line;
    const int tall = static_cast<int>(font.tallestGlyph);
    EXPECT_GT(overlaygl::countPixels(left, prompt, left + 30, prompt + tall, white), 0) << "prompt";
    EXPECT_GT(overlaygl::countPixels(left, newest, left + 120, newest + tall, red), 0) << "engine line";
    EXPECT_EQ(overlaygl::countPixels(left, newest - line, left + 120, newest - 1, red), 0)
        << "nothing above the only line";
    // The cursor bar, one pixel wide and 15 tall, 20 after the ink of "ab" from
    // the prompt's top: the one difference between a frame that shows it and
    // one where it blinks off (the statistics' ink may cross it).
    const int bar = left + static_cast<int>(text.getSize(0, "ab").x) + 20;
    auto region = [&] {
        std::vector<overlaygl::Rgb> pixels;
        for (int y = prompt - 3; y <= prompt + 18; ++y)
            for (int x = bar - 4; x <= bar + 4; ++x) pixels.push_back(overlaygl::pixel(x, y));
        return pixels;
    };
    auto drawWithBar = [&](bool shown) {
        // The blink phase in degrees after the draw's step: 0 shows the bar, 180 hides it.
        consoleCursor().tick = (shown ? 0 : 180) - engineTime.timeScale * 5;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        con.draw();
        return region();
    };
    const std::vector<overlaygl::Rgb> withBar = drawWithBar(true), withoutBar = drawWithBar(false);
    int onBar = 0, elsewhere = 0;
    for (int y = prompt - 3, i = 0; y <= prompt + 18; ++y) {
        for (int x = bar - 4; x <= bar + 4; ++x, ++i) {
            const bool differs = std::abs(withBar[i].r - withoutBar[i].r) > 30;
            if (differs && x == bar && y >= prompt && y < prompt + 15)
                ++onBar;
            else if (differs)
                ++elsewhere;
        }
    }
    EXPECT_GE(onBar, 8) << "cursor bar";
    EXPECT_EQ(elsewhere, 0) << "cursor bar";
    // "6*7=42" ends 10 from the right edge, its ink's bottom 9 from the bottom.
    const FloatVector2d tracked = text.getSize(0, "6*7=42");
    const int trackedLeft = 800 - static_cast<int>(tracked.x) - 10;
    const int trackedTop = 600 - static_cast<int>(tracked.y) - 9;
    EXPECT_GT(overlaygl::countPixels(trackedLeft, trackedTop, 789, trackedTop + tall, green), 0) << "tracked";
    EXPECT_EQ(overlaygl::countPixels(791, 560, 799, 599, lit), 0) << "10 units from the right edge";
    // The statistics from the top, at the column's left.
    EXPECT_GT(overlaygl::countPixels(left, 5, left + 60, 5 + tall, white), 0) << "statistics";
    EXPECT_EQ(overlaygl::countPixels(0, 0, left - 1, 599, lit), 0) << "nothing left of the column";

    // The statistics block as the console draws it (its timers move from one
    // call to the next, so one text is taken and drawn alone): each timer
    // line's tab is blank space up to the next multiple of four columns.
    const String statistics = consoleStatisticsText();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1, 1, 1, 0.9f);
    text.draw2d(layout.left, -5, statistics);
    const std::vector<std::string> stats = fontTextLines(statistics);
    const std::vector<std::string> raw = [&] {
        std::vector<std::string> lines(1);
        for (char c : statistics) {
            if (c == '\n')
                lines.emplace_back();
            else
                lines.back().push_back(c);
        }
        return lines;
    }();
    const float advance = font.glyphs[' '].advance;
    int tabs = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
        const size_t tab = raw[i].find('\t');
        if (tab == std::string::npos) continue;
        ++tabs;
        const size_t spaces = 4 - tab % 4;
        EXPECT_EQ(stats[i].substr(tab, spaces), std::string(spaces, ' ')) << raw[i];
        const int blankLeft = left + static_cast<int>(tab * advance),
                  blankRight = left + static_cast<int>((tab + spaces) * advance);
        const int top = 5 + static_cast<int>(i * font.lineHeight());
        EXPECT_EQ(overlaygl::countPixels(blankLeft + 1, top, blankRight - 2, top + tall - 1, lit), 0) << raw[i];
        // The line's text is there around it.
        EXPECT_GT(overlaygl::countPixels(left, top, blankLeft, top + tall - 1, lit), 0) << raw[i];
    }
    EXPECT_EQ(tabs, 15);

    level = nullptr;
    conf = nullptr;
}

}  // namespace
