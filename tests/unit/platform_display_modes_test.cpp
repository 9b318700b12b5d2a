/*
 * Checks the list of display modes, the current mode and the recorded switch between modes. Two
 * tests ask a real X display and are skipped without one; the others remove the display or put in
 * a mode source of their own. The source, the connection opener and the recorded switch outlive a
 * test, so the fixture resets them.
 */
#include "DisplayModes.hpp"

#include "os_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The two modes differ in every field, so a mix-up between them shows.
std::vector<DisplayMode> twoModes() { return {{1024, 768, 32, 60}, {800, 600, 16, 75}}; }

// Counts the refused connections, which proves that a query really tried to open one.
int refusals = 0;
_XDisplay* refuse(const char*) {
    ++refusals;
    return nullptr;
}

class DisplayModesTest : public ::testing::Test {
protected:
    void TearDown() override {
        setDisplayModeSource(nullptr);
        resetDisplayModeSwitch();
        setDisplayConnectionOpener(nullptr);
    }
};

}  // namespace

TEST_F(DisplayModesTest, NoDisplayGivesNoModes) {
    ScopedEnv noDisplay("DISPLAY", nullptr);
    EXPECT_TRUE(xrandrDisplayModes().empty());
    EXPECT_TRUE(displayAvailableModes().empty());
    EXPECT_EQ(displayCurrentMode(), nullptr);
}

TEST_F(DisplayModesTest, ReadsTheScreenThroughXrandr) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (tools/with-xvfb)";
    std::vector<DisplayMode> modes = xrandrDisplayModes();
    ASSERT_FALSE(modes.empty());
    DisplayMode current;
    ASSERT_TRUE(xrandrCurrentMode(current));
    // The test screen is 24 bits deep, which reports as 32.
    EXPECT_EQ(current.bitDepth, 32u);
    auto sameSize = [&](const DisplayMode& m) {
        return m.width == current.width && m.height == current.height && m.bitDepth == 32;
    };
    EXPECT_TRUE(std::any_of(modes.begin(), modes.end(), sameSize));
}

// A busy server refuses a connection now and then: the modes it gave before
// still hold.
TEST_F(DisplayModesTest, ARefusedConnectionGivesTheLastGoodModes) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (tools/with-xvfb)";
    std::vector<DisplayMode> good = xrandrDisplayModes();
    ASSERT_FALSE(good.empty());
    DisplayMode goodCurrent;
    ASSERT_TRUE(xrandrCurrentMode(goodCurrent));

    // With the connection still open, the queries could use it and the refusing opener would not
    // be tested.
    closeDisplayConnection();
    refusals = 0;
    setDisplayConnectionOpener(refuse);
    EXPECT_EQ(xrandrDisplayModes(), good);
    // Starts zeroed, so equality below shows that the call filled in the remembered mode.
    DisplayMode current{0, 0, 0, 0};
    EXPECT_TRUE(xrandrCurrentMode(current));
    EXPECT_EQ(current, goodCurrent);
    EXPECT_GT(refusals, 0);
    {
        // What one display gave says nothing about another.
        ScopedEnv otherDisplay("DISPLAY", ":4095");
        EXPECT_TRUE(xrandrDisplayModes().empty());
    }

    setDisplayConnectionOpener(nullptr);
    refusals = 0;
    EXPECT_EQ(xrandrDisplayModes(), good);
    // The normal opener is back, so the equal list came without another refusal.
    EXPECT_EQ(refusals, 0);
}

TEST_F(DisplayModesTest, HandlesAreStableAndShared) {
    DisplayModeHandle a = displayModeHandle({640, 480, 32, 60});
    DisplayModeHandle b = displayModeHandle({640, 480, 32, 60});
    DisplayModeHandle c = displayModeHandle({640, 480, 32, 75});
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // A hundred more modes make the store grow; a handle is a pointer, so the entries must not
    // move when that happens.
    for (unsigned int i = 0; i < 100; ++i) displayModeHandle({i, i, 8, 0});
    EXPECT_EQ(displayModeHandle({640, 480, 32, 60}), a);
    EXPECT_EQ(a->width, 640u);
}

TEST_F(DisplayModesTest, ASwitchOnlyRecordsTheMode) {
    setDisplayModeSource(twoModes);
    std::vector<DisplayModeHandle> modes = displayAvailableModes();
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[1]->height, 600u);
    // Until a switch is recorded, the first mode of the source counts as the current one.
    EXPECT_EQ(displayCurrentMode(), modes[0]);

    EXPECT_TRUE(displaySwitchToMode(modes[1]));
    EXPECT_EQ(displayCurrentMode(), modes[1]);
    // A null handle is refused and leaves the earlier switch in force.
    EXPECT_FALSE(displaySwitchToMode(nullptr));
    EXPECT_EQ(displayCurrentMode(), modes[1]);
}
