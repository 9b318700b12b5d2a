// A real GLUT window fed with synthetic X input (XTEST through xdotool): a key
// press and a click travel through the X server, freeglut and the callbacks to
// the keyboard and mouse records and the Lua tables.
//
// The test starts an X server of its own: synthetic input moves the shared
// pointer and keyboard focus, which would disturb (and be disturbed by) other
// tests that run at the same time on a shared display. GLUT can be initialised
// once per process: the first test does it in the test's process (CTest runs
// every test in a process of its own), the other in a child of its own.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include "gl.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "DisplayModes.hpp"
#include "GlutMac.hpp"
#include "conf.hpp"
#include "keyboardMac.hpp"
#include "mouseMac.hpp"
#include "private_x_server.hpp"
#include "pump_until.hpp"
#include "script.hpp"
#include "shell_tables.hpp"

namespace {

bool displayed = false;

void display() {
    displayed = true;
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
}

void idle() {}

bool xdotool(const std::string& arguments) { return std::system(("xdotool " + arguments).c_str()) == 0; }

// The X window id of the window with that exact title, "" when there is none.
std::string windowId(const std::string& title) {
    std::string id;
    FILE* out = popen(("xdotool search --name '^" + title + "$'").c_str(), "r");
    if (!out) return id;
    char line[64];
    if (std::fgets(line, sizeof line, out)) id = std::to_string(std::strtoul(line, nullptr, 10));
    pclose(out);
    return id == "0" ? "" : id;
}

// Puts the input globals back and closes GLUT's connection however the test
// ends (before the server goes away).
struct Restore {
    Conf* saved = conf;
    int window = 0;
    ~Restore() {
        // Cleared first: taking the engine's window down ends the program.
        glutWindowOpen = false;
        if (window) {
            glutDestroyWindow(window);
            glutMainLoopEvent();
            glutExit();
        }
        setModifierReader(nullptr);
        modifierKeys = ModifierKeys();
        keyboard = KEYBOARD();
        mouse = Mouse();
        conf = saved;
    }
};

// Opens a 320x240 window at the screen's corner with the engine's callbacks
// and waits for its first display; false when it never came.
bool openWindow(Restore& restore, const char* title) {
    int argc = 1;
    char name[] = "orrery_tests";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    glutInitDisplayString("rgba double depth=24 stencil");
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(320, 240);
    restore.window = glutCreateWindow(title);
    registerGlutCallbacks(display, idle);
    return pumpUntil([] { return displayed; });
}

TEST(GlutWindow, SyntheticInputReachesKeyboardAndMouse) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs xdotool";
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs Xvfb";
    if (!hasGlobalTable("keyboard")) keyboard.scriptInit();
    if (!hasGlobalTable("mouse")) mouse.scriptInit();

    PrivateXServer server;
    ASSERT_TRUE(server.running());
    Conf settings;
    Restore restore;
    conf = &settings;
    keyboard = KEYBOARD();
    mouse = Mouse();
    modifierKeys = ModifierKeys();

    ASSERT_TRUE(openWindow(restore, "orrery input test"));
    EXPECT_EQ(settings.currentWidth, 320);  // the first reshape
    EXPECT_EQ(settings.currentHeight, 240);

    std::string id = windowId("orrery input test");
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(xdotool("windowfocus --sync " + id + " mousemove --window " + id + " 40 30 key a click 1"));
    ASSERT_TRUE(pumpUntil([] { return keyboard.rawUp['a'] && mouse.rawLeftUp; }));
    mouse.update();
    keyboard.update();
    EXPECT_EQ(luaText("keyboard.aDown"), "true");
    EXPECT_EQ(luaText("keyboard.aUp"), "true");
    EXPECT_EQ(luaText("keyboard.a"), "false");
    EXPECT_EQ(luaText("keyboard.keyDown"), "a");
    EXPECT_EQ(luaText("mouse.lDown"), "true");
    EXPECT_EQ(luaText("mouse.lUp"), "true");
    EXPECT_EQ(luaText("mouse.pos.x"), "40");
    EXPECT_EQ(luaText("mouse.pos.y"), "-30");

    // ctrl held while p is typed; freeglut sends the letter as control code 16.
    ASSERT_TRUE(xdotool("keydown ctrl key p"));
    ASSERT_TRUE(pumpUntil([] { return keyboard.rawUp['p']; }));
    mouse.update();
    keyboard.update();
    EXPECT_EQ(luaText("keyboard.ctrl"), "true");
    EXPECT_EQ(luaText("keyboard.pDown"), "true");
    ASSERT_TRUE(xdotool("keyup ctrl"));
    ASSERT_TRUE(pumpUntil([] { return !modifierKeys.ctrl; }));
    keyboard.update();
    EXPECT_EQ(luaText("keyboard.ctrl"), "false");
    EXPECT_EQ(luaText("keyboard.ctrlUp"), "true");
}

// A script may ask for any window size; the window system ends the program for
// a side of 0 or less, so the window takes the nearest size it can have. Runs
// in a child process and gives its verdict as the exit status.
int resizeOutOfRange() {
    Conf settings;
    Restore restore;
    conf = &settings;
    if (!openWindow(restore, "orrery size test")) return 4;
    ChangeScreenResolution(0, -5, 32, false);
    if (!pumpUntil([&] { return settings.currentWidth == 1 && settings.currentHeight == 1; })) return 5;
    ChangeScreenResolution(400, 300, 32, false);
    if (!pumpUntil([&] { return settings.currentWidth == 400 && settings.requestedHeight == 300; })) return 6;
    return 0;
}

// Leaving full screen with a new size: the window takes that size, though
// leaving brings back the size the window had before full screen. Runs in a
// child process as resizeOutOfRange does.
int leaveFullScreenResized() {
    Conf settings;
    Restore restore;
    conf = &settings;
    setDisplayModeSource([] { return std::vector<DisplayMode>{{800, 600, 32, 0}}; });
    if (!openWindow(restore, "orrery full screen test")) return 4;
    ChangeScreenResolution(800, 600, 32, true);
    settings.currentWindowed = false;
    if (!glutIsFullscreen) return 5;
    if (!pumpUntil([] { return glutGet(GLUT_WINDOW_WIDTH) != 320 || glutGet(GLUT_WINDOW_HEIGHT) != 240; })) return 6;
    ChangeScreenResolution(400, 300, 32, false);
    settings.currentWindowed = true;
    if (!pumpUntil([&] { return settings.currentWidth == 400 && settings.currentHeight == 300; })) return 7;
    return 0;
}

TEST(GlutWindow, LeavingFullScreenTakesTheSizeAskedFor) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs Xvfb";
    PrivateXServer server;
    ASSERT_TRUE(server.running());
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(_exit(leaveFullScreenResized()), ::testing::ExitedWithCode(0), "");
}

TEST(GlutWindow, SizesOutOfRangeAreKeptInRange) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs Xvfb";
    // The server belongs to this process, so that a child that dies leaves
    // nothing running behind it.
    PrivateXServer server;
    ASSERT_TRUE(server.running());
    GTEST_FLAG_SET(death_test_style, "fast");
    // _exit: the child is a fork of this process, and exit() would run this
    // process's clean-up (its scratch folders, its X connection) in the child.
    EXPECT_EXIT(_exit(resizeOutOfRange()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
