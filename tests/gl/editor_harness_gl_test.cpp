// The editor harness itself: what its frames, clock and input give the engine.

#include "editor_harness.hpp"

#include <gtest/gtest.h>

namespace {

TEST(EditorHarness, FramesRunOnTheTestClockWithTheTimeItWasGiven) {
    EditorHarness h;
    if (!h.ready()) GTEST_SKIP() << "no display";
    // Going back to 1 after 2 shows that a new factor replaces the old one at once, in both
    // directions.
    for (float time : {1.0f, 2.0f, 1.0f}) {
        h.setTime(time);
        const float before = engineTime.frame;
        h.frame(20);
        // The count rises by one per frame drawn, so factor 2 also gives 20, not 40.
        EXPECT_EQ(engineTime.frame, before + 20);
        EXPECT_EQ(engineTime.timeScale, time);
    }
    EXPECT_TRUE(editor.isVisible());
}

TEST(EditorHarness, AClickIsAHoverAPressAndAReleaseInThreeFrames) {
    EditorHarness h;
    if (!h.ready()) GTEST_SKIP() << "no display";
    h.moveTo(120, -45);
    EXPECT_EQ(mouse.pos.x, 120.0f);
    // moveTo hands GLUT 45, counted downwards, and the engine turns it back into -45.
    EXPECT_EQ(mouse.pos.y, -45.0f);
    EXPECT_FALSE(mouse.lDown || mouse.lUp || mouse.l);
    h.press();
    EXPECT_TRUE(mouse.lDown);
    EXPECT_TRUE(mouse.l);
    h.release();
    EXPECT_TRUE(mouse.lUp);
    EXPECT_FALSE(mouse.l);
    // The release flag lasts a single frame, while l holds from press to release.
    h.frame();
    EXPECT_FALSE(mouse.lUp);
}

TEST(EditorHarness, ResizeReachesTheEngineAndTheScreenshot) {
    EditorHarness h;
    if (!h.ready()) GTEST_SKIP() << "no display";
    h.resize(640, 400);
    EXPECT_EQ(conf->currentWidth, 640);
    EXPECT_EQ(conf->currentHeight, 400);
    // These sizes come from the saved image, so they test the drawn frame and not just conf.
    const EditorHarness::Shot shot = h.shot();
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 400);
}

}  // namespace
