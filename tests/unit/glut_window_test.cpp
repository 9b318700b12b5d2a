// A real GLUT window fed with synthetic X input (XTEST through xdotool): a key
// press and a click travel through the X server, freeglut and the callbacks to
// the keyboard and mouse records and the Lua tables.
//
// The test starts an X server of its own: synthetic input moves the shared
// pointer and keyboard focus, which would disturb (and be disturbed by) other
// tests that run at the same time on a shared display. GLUT can be initialised
// once per process, so this file holds the only test that does it; CTest runs
// every test in a process of its own.

#include <GL/freeglut.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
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

// An Xvfb of our own, DISPLAY pointing at it for its lifetime.
class PrivateXServer {
public:
    PrivateXServer() {
        const char* old = std::getenv("DISPLAY");
        if (old) {
            oldDisplay = old;
            hadDisplay = true;
        }
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            freopen("/dev/null", "w", stderr);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                   "-ac", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it accepts connections.
        pollfd ready{fds[0], POLLIN, 0};
        char number[16] = {};
        if (pid > 0 && poll(&ready, 1, 10000) == 1 && read(fds[0], number, sizeof number - 1) > 0) {
            display = ":" + std::to_string(std::atoi(number));
            setenv("DISPLAY", display.c_str(), 1);
        }
        close(fds[0]);
    }
    ~PrivateXServer() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (hadDisplay)
            setenv("DISPLAY", oldDisplay.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool running() const { return !display.empty(); }

private:
    pid_t pid = -1;
    std::string display;
    std::string oldDisplay;
    bool hadDisplay = false;
};

bool displayed = false;

void display() {
    displayed = true;
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
}

void idle() {}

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

// Puts the input globals back and closes GLUT's connection however the test
// ends (before the server goes away).
struct Restore {
    Conf* saved = conf;
    int window = 0;
    ~Restore() {
        if (window) {
            glutDestroyWindow(window);
            glutMainLoopEvent();
            glutExit();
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

    int argc = 1;
    char name[] = "orrery_tests";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    glutInitDisplayString("rgba double depth=24 stencil");
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(320, 240);
    restore.window = glutCreateWindow("orrery input test");
    registerGlutCallbacks(display, idle);
    ASSERT_TRUE(pumpUntil([] { return displayed; }));
    EXPECT_EQ(settings.currentWidth, 320);  // the first reshape
    EXPECT_EQ(settings.currentHeight, 240);

    std::string id = windowId("orrery input test");
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(xdotool("windowfocus --sync " + id + " mousemove --window " + id + " 40 30 key a click 1"));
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
