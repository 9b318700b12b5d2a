#include "DisplayModes.hpp"

#include "os_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::vector<DisplayMode> twoModes() { return {{1024, 768, 32, 60}, {800, 600, 16, 75}}; }

class DisplayModesTest : public ::testing::Test {
protected:
    void TearDown() override {
        setDisplayModeSource(nullptr);
        resetDisplayModeSwitch();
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

TEST_F(DisplayModesTest, HandlesAreStableAndShared) {
    DisplayModeHandle a = displayModeHandle({640, 480, 32, 60});
    DisplayModeHandle b = displayModeHandle({640, 480, 32, 60});
    DisplayModeHandle c = displayModeHandle({640, 480, 32, 75});
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    for (unsigned int i = 0; i < 100; ++i) displayModeHandle({i, i, 8, 0});
    EXPECT_EQ(displayModeHandle({640, 480, 32, 60}), a);
    EXPECT_EQ(a->width, 640u);
}

TEST_F(DisplayModesTest, ASwitchOnlyRecordsTheMode) {
    setDisplayModeSource(twoModes);
    std::vector<DisplayModeHandle> modes = displayAvailableModes();
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[1]->height, 600u);
    EXPECT_EQ(displayCurrentMode(), modes[0]);

    EXPECT_TRUE(displaySwitchToMode(modes[1]));
    EXPECT_EQ(displayCurrentMode(), modes[1]);
    EXPECT_FALSE(displaySwitchToMode(nullptr));
    EXPECT_EQ(displayCurrentMode(), modes[1]);
}
