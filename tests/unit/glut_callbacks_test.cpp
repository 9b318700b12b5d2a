/*
 * Calls the window callbacks and the resolution switch directly, without opening a window, and
 * checks what they leave in shared globals. The fixture points conf at its own settings, replaces
 * the list of display modes and resets the keyboard, the mouse and the recorded switches, so that
 * each test starts windowed. Results are then read from the settings, the current display mode,
 * the console and the raw input flags.
 */
#include "GlutMac.hpp"

#include <gtest/gtest.h>
#include "gl.hpp"

#include <string>
#include <vector>

#include "DisplayModes.hpp"
#include "ScriptConsole.hpp"
#include "conf.hpp"
#include "keyboardMac.hpp"
#include "mouseMac.hpp"
#include "os.h"

namespace {

// The first entry stands for the mode in force before a switch: the tests expect 1280 x 1024 as
// the start mode.
std::vector<DisplayMode> screen() { return {{1280, 1024, 32, 60}, {1024, 768, 32, 60}, {800, 600, 16, 60}}; }

DisplayModeHandle mode(unsigned width, unsigned height, unsigned depth) {
    return displayModeHandle({width, height, depth, 60});
}

class GlutCallbacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = conf;
        conf = &settings;
        setDisplayModeSource(screen);
        forgetModeSwitches();
        keyboard = KEYBOARD();
        mouse = Mouse();
        // A line of its own, so that the console folds no repeat into the next one.
        console()->write("glut callbacks test " +
                         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // newMessages() skips everything up to here, including the line just written.
        messages = console()->messages.size();
    }
    void TearDown() override {
        // settings is a member and dies with the fixture, so conf must stop pointing at it first.
        conf = saved;
        setDisplayModeSource(nullptr);
        forgetModeSwitches();
    }

    // Windowed again, with no recorded switch, mode list or start mode.
    static void forgetModeSwitches() {
        resetDisplayModeSwitch();
        macModes.clear();
        macStartMode = nullptr;
        glutIsFullscreen = false;
    }

    std::vector<std::string> newMessages() const {
        std::vector<std::string> texts;
        for (size_t index = messages; index < console()->messages.size(); ++index)
            texts.push_back(console()->messages[index].text);
        return texts;
    }

    Conf settings;
    Conf* saved = nullptr;
    size_t messages = 0;
};

TEST_F(GlutCallbacksTest, ReshapeWhileWindowed) {
    Reshape(800, 600);
    EXPECT_EQ(settings.currentWidth, 800);
    EXPECT_EQ(settings.currentHeight, 600);
    EXPECT_EQ(settings.requestedWidth, 800);
    EXPECT_EQ(settings.requestedHeight, 600);
}

// No size is set here: 1024 x 768 is what a new Conf holds, so finding it afterwards shows that
// Reshape wrote neither pair.
TEST_F(GlutCallbacksTest, ReshapeInFullScreenChangesNothing) {
    settings.currentWindowed = false;
    Reshape(1280, 1024);
    EXPECT_EQ(settings.currentWidth, 1024);
    EXPECT_EQ(settings.currentHeight, 768);
    EXPECT_EQ(settings.requestedWidth, 1024);
    EXPECT_EQ(settings.requestedHeight, 768);
}

TEST_F(GlutCallbacksTest, EnterChangeAndLeaveFullScreen) {
    ChangeScreenResolution(1024, 768, 32, true);
    EXPECT_TRUE(glutIsFullscreen);
    EXPECT_EQ(displayCurrentMode(), mode(1024, 768, 32));
    EXPECT_EQ(macStartMode, mode(1280, 1024, 32));

    ChangeScreenResolution(800, 600, 16, true);
    EXPECT_TRUE(glutIsFullscreen);
    EXPECT_EQ(displayCurrentMode(), mode(800, 600, 16));

    // With false as the last argument, 1024 x 768 is not taken as a display mode: the screen
    // returns to the recorded start mode.
    ChangeScreenResolution(1024, 768, 32, false);
    EXPECT_FALSE(glutIsFullscreen);
    EXPECT_EQ(displayCurrentMode(), mode(1280, 1024, 32));
    EXPECT_TRUE(newMessages().empty());
}

TEST_F(GlutCallbacksTest, WindowedStaysWindowed) {
    ChangeScreenResolution(640, 480, 32, false);
    EXPECT_FALSE(glutIsFullscreen);
    EXPECT_TRUE(macModes.empty());
    EXPECT_TRUE(newMessages().empty());
}

TEST_F(GlutCallbacksTest, MissingModeStaysWindowed) {
    ChangeScreenResolution(640, 480, 32, true);
    EXPECT_FALSE(glutIsFullscreen);
    EXPECT_EQ(newMessages(), std::vector<std::string>{"Error, could not find screen mode"});
    // A lookup that inserts missing keys would fail here: the size stays 3, one for each entry of
    // screen().
    EXPECT_EQ(macModes.count("640X480X32"), 0u);
    EXPECT_EQ(macModes.size(), 3u);
    EXPECT_EQ(displayCurrentMode(), mode(1280, 1024, 32));
}

TEST_F(GlutCallbacksTest, MissingModeInFullScreenKeepsTheMode) {
    ChangeScreenResolution(1024, 768, 32, true);
    // Only the depth differs from a listed mode, 24 against 32, so a match on size alone is not
    // enough.
    ChangeScreenResolution(1024, 768, 24, true);
    EXPECT_TRUE(glutIsFullscreen);
    EXPECT_EQ(newMessages(), std::vector<std::string>{"Error, could not find screen mode"});
    EXPECT_EQ(macModes.count("1024X768X24"), 0u);
    EXPECT_EQ(displayCurrentMode(), mode(1024, 768, 32));
}

TEST_F(GlutCallbacksTest, KeyDownAndUpInOneFrameKeepBothRawFlags) {
    Key('q', 0, 0);
    KeyUp('q', 0, 0);
    // The release must not clear the press, or a key tapped between two updates would go
    // unnoticed.
    EXPECT_TRUE(keyboard.rawDown['q']);
    EXPECT_TRUE(keyboard.rawUp['q']);
}

TEST_F(GlutCallbacksTest, MouseEventsRecordPositionAndEveryButtonEvent) {
    mouseEvent(GLUT_LEFT_BUTTON, GLUT_DOWN, 12, 34);
    EXPECT_FLOAT_EQ(mouse.rawX, 12);
    EXPECT_FLOAT_EQ(mouse.rawY, 34);
    mouseEvent(GLUT_RIGHT_BUTTON, GLUT_DOWN, 1, 2);
    mouseEvent(GLUT_LEFT_BUTTON, GLUT_UP, 5, 6);
    EXPECT_TRUE(mouse.rawLeftDown);
    EXPECT_TRUE(mouse.rawLeftUp);
    // This flag follows the latest left event, the release, while rawLeftDown and rawLeftUp keep
    // both.
    EXPECT_FALSE(mouse.rawLeftLastDown);
    EXPECT_TRUE(mouse.rawRightDown);
    EXPECT_FALSE(mouse.rawMiddleDown);
    mFunc(7, 8);
    EXPECT_FLOAT_EQ(mouse.rawX, 7);
    EXPECT_FLOAT_EQ(mouse.rawY, 8);
}

}  // namespace
