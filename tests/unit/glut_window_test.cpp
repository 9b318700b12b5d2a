// A real GLUT window fed with synthetic X input (XTEST through xdotool): a key
// press and a click travel through the X server, freeglut and the callbacks to
// the keyboard and mouse records and the Lua tables.
//
// GLUT can be initialised once per process, so this file holds the only test
// that does it; CTest runs every test in a process of its own.

#include <GL/freeglut.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "GlutMac.hpp"
#include "conf.hpp"
#include "keyboardMac.hpp"
#include "mouseMac.hpp"
#include "script.hpp"

namespace {

bool displayed = false;

void display() {
    displayed = true;
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
}

void idle() {}

// GLUT ends the process when it cannot reach the display, so ask first.
bool displayReachable() {
    return std::getenv("DISPLAY") && std::system("xdotool getdisplaygeometry >/dev/null 2>&1") == 0;
}

// Lets GLUT handle events until the condition holds or two seconds pass.
bool pumpUntil(const std::function<bool()>& condition) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
        glutMainLoopEvent();
        if (condition()) return true;
        usleep(5000);
    }
    return false;
}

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

std::string lua(const std::string& expression) {
    EXPECT_TRUE(script()->run(("glutWindowTestResult = tostring(" + expression + ")").c_str()));
    lua_State* L = script()->state;
    lua_getglobal(L, "glutWindowTestResult");
    std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "<nil>";
    lua_settop(L, 0);
    return text;
}

// Puts the input globals back however the test ends.
struct Restore {
    Conf* saved = conf;
    int window = 0;
    ~Restore() {
        if (window) {
            glutDestroyWindow(window);
            glutMainLoopEvent();
        }
        glutWindowOpen = false;
        setModifierReader(nullptr);
        modifierKeys = ModifierKeys();
        keyboard = KEYBOARD();
        mouse = Mouse();
        conf = saved;
    }
};

bool hasGlobalTable(const char* name) {
    for (LuaType* record : script()->globals)
        if (record->name == name && !record->children.empty()) return true;
    return false;
}

TEST(GlutWindow, SyntheticInputReachesKeyboardAndMouse) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs xdotool";
    if (!displayReachable()) GTEST_SKIP() << "needs a display (tools/with-xvfb)";
    if (!hasGlobalTable("keyboard")) keyboard.scriptInit();
    if (!hasGlobalTable("mouse")) mouse.scriptInit();

    Conf settings;
    Restore restore;
    conf = &settings;
    keyboard = KEYBOARD();
    mouse = Mouse();
    modifierKeys = ModifierKeys();

    int argc = 1;
    char name[] = "orrery_tests";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    glutInitDisplayString("rgba double depth=24 stencil");
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(320, 240);
    restore.window = glutCreateWindow(("orrery input test " + std::to_string(getpid())).c_str());
    registerGlutCallbacks(display, idle);
    ASSERT_TRUE(pumpUntil([] { return displayed; }));
    EXPECT_EQ(settings.currentWidth, 320);  // the first reshape
    EXPECT_EQ(settings.currentHeight, 240);

    std::string id = windowId("orrery input test " + std::to_string(getpid()));
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(xdotool("windowraise " + id + " windowfocus --sync " + id + " mousemove --window " + id +
                        " 40 30 key a click 1"));
    ASSERT_TRUE(pumpUntil([] { return keyboard.rawUp['a'] && mouse.rawLeftUp; }));
    mouse.update();
    keyboard.update();
    EXPECT_EQ(lua("keyboard.aDown"), "true");
    EXPECT_EQ(lua("keyboard.aUp"), "true");
    EXPECT_EQ(lua("keyboard.a"), "false");
    EXPECT_EQ(lua("keyboard.keyDown"), "a");
    EXPECT_EQ(lua("mouse.lDown"), "true");
    EXPECT_EQ(lua("mouse.lUp"), "true");
    EXPECT_EQ(lua("mouse.pos.x"), "40");
    EXPECT_EQ(lua("mouse.pos.y"), "-30");

    // ctrl held while p is typed; freeglut sends the letter as control code 16.
    ASSERT_TRUE(xdotool("keydown ctrl key p"));
    ASSERT_TRUE(pumpUntil([] { return keyboard.rawUp['p']; }));
    mouse.update();
    keyboard.update();
    EXPECT_EQ(lua("keyboard.ctrl"), "true");
    EXPECT_EQ(lua("keyboard.pDown"), "true");
    ASSERT_TRUE(xdotool("keyup ctrl"));
    ASSERT_TRUE(pumpUntil([] { return !modifierKeys.ctrl; }));
    keyboard.update();
    EXPECT_EQ(lua("keyboard.ctrl"), "false");
    EXPECT_EQ(lua("keyboard.ctrlUp"), "true");
}

}  // namespace
