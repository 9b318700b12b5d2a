/*
 * Feeds window events to the global mouse through mouseEvent, mFunc and pmFunc, then checks what
 * the next mouse.update() makes of them. Tests send a batch of events, call update once for the
 * frame and read either the C++ fields or the Lua table bound to the same object. The fixture
 * points the global conf at a 1000 by 500 window and resets mouse and keyboard, while the Lua
 * table is published once and shared by the tests.
 */
#include "mouseMac.hpp"

#include <gtest/gtest.h>
#include "gl.hpp"

#include <string>
#include <vector>

#include "GlutMac.hpp"
#include "ScriptConsole.hpp"
#include "conf.hpp"
#include "keyboardMac.hpp"
#include "script.hpp"
#include "shell_tables.hpp"

namespace {

class MouseTest : public ::testing::Test {
protected:
    // Assigning over the globals keeps the same objects in place, so a Lua table published by an
    // earlier test still reads and writes the mouse under test.
    void SetUp() override {
        saved = conf;
        conf = &settings;
        settings.currentWidth = 1000;
        settings.currentHeight = 500;
        mouse = Mouse();
        keyboard = KEYBOARD();
    }
    // settings dies with the fixture, so conf must point back to the saved one before that.
    void TearDown() override { conf = saved; }

    static void click(int button, int state, int x = 0, int y = 0) { mouseEvent(button, state, x, y); }

    Conf settings;
    Conf* saved = nullptr;
};

// Publishes the table once per process, whichever test file gets there first.
void registerTable() {
    if (!hasGlobalTable("mouse")) mouse.scriptInit();
}

// Evaluates an expression by storing it in a Lua global and reading that from the stack. Booleans
// become 1 or 0 by their own branch, since lua_tonumber gives 0 even for true. Clearing the stack
// at the end keeps repeated calls from piling up values.
double luaNumber(const std::string& expression) {
    registerTable();
    EXPECT_TRUE(script()->run(("mouseTestResult = " + expression).c_str()));
    lua_State* L = script()->state;
    lua_getglobal(L, "mouseTestResult");
    double value = lua_isboolean(L, -1) ? lua_toboolean(L, -1) : lua_tonumber(L, -1);
    lua_settop(L, 0);
    return value;
}

TEST_F(MouseTest, LeftPressInAWindow) {
    click(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 50);
    mouse.update();
    EXPECT_FLOAT_EQ(luaNumber("mouse.pos.x"), 100);
    // Window y grows downwards and the mouse's y grows upwards, so 50 below the top is -50, and
    // -50 / 500 gives -0.1.
    EXPECT_FLOAT_EQ(luaNumber("mouse.pos.y"), -50);
    EXPECT_FLOAT_EQ(luaNumber("mouse.posPercent.x"), 0.1);
    EXPECT_FLOAT_EQ(luaNumber("mouse.posPercent.y"), -0.1);
    EXPECT_EQ(luaNumber("mouse.l"), 1);
    EXPECT_EQ(luaNumber("mouse.lDown"), 1);
    // The first frame moves the whole way from (0, 0).
    EXPECT_FLOAT_EQ(luaNumber("mouse.change.x"), 100);
    EXPECT_FLOAT_EQ(luaNumber("mouse.change.y"), -50);
    EXPECT_FLOAT_EQ(luaNumber("mouse.changePercent.x"), 0.1);

    // From (100, -50) to (110, -40) is 10 on both axes. The button stays held, but its down edge
    // lasts for one update only.
    mFunc(110, 40);
    mouse.update();
    EXPECT_FLOAT_EQ(mouse.change.x, 10);
    EXPECT_FLOAT_EQ(mouse.change.y, 10);  // up is positive
    EXPECT_TRUE(mouse.l);
    EXPECT_FALSE(mouse.lDown);
}

TEST_F(MouseTest, LuaFieldsInTheirOrder) {
    // Called only to publish the table, in case this test runs first or alone.
    luaNumber("1");
    LuaType* table = globalTable("mouse");
    ASSERT_NE(table, nullptr);
    std::vector<std::string> names;
    // Walks one level of nesting, with a group's own name ahead of its members, so color is
    // followed by color.r. The comparison below depends on order: a field moved in the
    // registration fails it.
    for (LuaType* field : table->children) {
        names.push_back(field->name);
        for (LuaType* sub : field->children) names.push_back(field->name + "." + sub->name);
    }
    std::vector<std::string> expected = {"load",
                                         "virtual",
                                         "l",
                                         "lUp",
                                         "lDown",
                                         "lDouble",
                                         "r",
                                         "rUp",
                                         "rDown",
                                         "m",
                                         "mUp",
                                         "mDown",
                                         "wheelUp",
                                         "wheelDown",
                                         "visible",
                                         "color",
                                         "color.r",
                                         "color.g",
                                         "color.b",
                                         "color.a",
                                         "pos",
                                         "pos.x",
                                         "pos.y",
                                         "posPercent",
                                         "posPercent.x",
                                         "posPercent.y",
                                         "change",
                                         "change.x",
                                         "change.y",
                                         "changePercent",
                                         "changePercent.x",
                                         "changePercent.y"};
    EXPECT_EQ(names, expected);
}

TEST_F(MouseTest, ScriptSetsTheCursorLook) {
    luaNumber("1");
    // These writes reach the C++ members at once, without an update. The script's virtual is the
    // member virtualCursor, and color.r is color.x.
    ASSERT_TRUE(script()->run("mouse.color.r = 0.25 mouse.visible = false mouse.virtual = false"));
    EXPECT_FLOAT_EQ(mouse.color.x, 0.25f);
    EXPECT_FALSE(mouse.visible);
    EXPECT_FALSE(mouse.virtualCursor);
}

TEST_F(MouseTest, ClampedToTheWindow) {
    struct Case {
        float x, y;
        float posX, posY;
    };
    // Each row is the raw x and y, then the expected position. x stays within 0 to 1000 and y
    // within -500 to 0, ends included: (30, 600) becomes (30, -500). The rows share one mouse, so
    // only the position is checked, not the change.
    const Case cases[] = {
        {-5, 10, 0, -10}, {20, -10, 20, 0}, {1200, 30, 1000, -30}, {30, 600, 30, -500}, {1001, 501, 1000, -500}};
    for (const Case& c : cases) {
        pmFunc(static_cast<int>(c.x), static_cast<int>(c.y));
        mouse.update();
        EXPECT_FLOAT_EQ(mouse.pos.x, c.posX);
        EXPECT_FLOAT_EQ(mouse.pos.y, c.posY);
    }
}

// The next frame's movement is measured from the clamped position.
TEST_F(MouseTest, ChangeFromThePreviousPosition) {
    // 1200 is held at 1000, so moving to 990 is a change of -10; measured from the raw value it
    // would be -210.
    pmFunc(1200, 10);
    mouse.update();
    pmFunc(990, 10);
    mouse.update();
    EXPECT_FLOAT_EQ(mouse.change.x, -10);
}

TEST_F(MouseTest, FullScreenMeasuresFromTheCentre) {
    settings.currentWindowed = false;
    // The centre of the 1000 by 500 display, with y negated. In full screen the raw offset from
    // the centre is added to this position: 510 - 500 moves it 10 to the right.
    mouse.pos = FloatVector2d(500, -250);
    pmFunc(510, 250);
    mouse.update();
    EXPECT_FLOAT_EQ(mouse.change.x, 10);
    EXPECT_FLOAT_EQ(mouse.change.y, 0);
    EXPECT_FLOAT_EQ(mouse.pos.x, 510);
    // Warped back to the centre: holding still is no movement.
    EXPECT_FLOAT_EQ(mouse.rawX, 500);
    EXPECT_FLOAT_EQ(mouse.rawY, 250);
    mouse.update();
    EXPECT_FLOAT_EQ(mouse.change.x, 0);
    EXPECT_FLOAT_EQ(mouse.pos.x, 510);

    pmFunc(500, 240);  // 10 up
    mouse.update();
    EXPECT_FLOAT_EQ(mouse.change.y, 10);
    EXPECT_FLOAT_EQ(mouse.pos.y, -240);

    // Each frame adds 900 - 500 = 400, so x goes from 510 to 910 and would then pass 1000; the
    // remaining frames show it staying there.
    for (int frame = 0; frame < 10; ++frame) {
        pmFunc(900, 250);
        mouse.update();
    }
    EXPECT_FLOAT_EQ(mouse.pos.x, 1000);  // stops at the edge

    // Only x lies on the edge, yet y must not move either, although 100 is 150 above the centre.
    pmFunc(0, 100);  // on the edge of the display: no movement
    mouse.update();
    EXPECT_FLOAT_EQ(mouse.change.x, 0);
    EXPECT_FLOAT_EQ(mouse.change.y, 0);
}

// Edges are kept until the next update, so a click shorter than a frame is not lost. The held
// state follows the last event, and the second update clears both edges.
TEST_F(MouseTest, PressAndReleaseBetweenFramesBothReachTheScript) {
    click(GLUT_LEFT_BUTTON, GLUT_DOWN);
    click(GLUT_LEFT_BUTTON, GLUT_UP);
    mouse.update();
    EXPECT_TRUE(mouse.lDown);
    EXPECT_TRUE(mouse.lUp);
    EXPECT_FALSE(mouse.l);
    mouse.update();
    EXPECT_FALSE(mouse.lDown);
    EXPECT_FALSE(mouse.lUp);
}

TEST_F(MouseTest, ReleaseAndPressBetweenFramesEndsHeld) {
    click(GLUT_RIGHT_BUTTON, GLUT_DOWN);
    mouse.update();
    // The button was already held from the frame before, so both edges are reported while r ends
    // true, just as it began.
    click(GLUT_RIGHT_BUTTON, GLUT_UP);
    click(GLUT_RIGHT_BUTTON, GLUT_DOWN);
    mouse.update();
    EXPECT_TRUE(mouse.rUp);
    EXPECT_TRUE(mouse.rDown);
    EXPECT_TRUE(mouse.r);
}

// An edge needs a change of the held state; a repeated press or a stray release is not enough.
TEST_F(MouseTest, EdgesOnlyOnChange) {
    click(GLUT_MIDDLE_BUTTON, GLUT_UP);  // not held: no up edge
    mouse.update();
    EXPECT_FALSE(mouse.mUp);
    click(GLUT_MIDDLE_BUTTON, GLUT_DOWN);
    mouse.update();
    EXPECT_TRUE(mouse.m);
    EXPECT_TRUE(mouse.mDown);
    click(GLUT_MIDDLE_BUTTON, GLUT_DOWN);  // already held: no down edge
    mouse.update();
    EXPECT_FALSE(mouse.mDown);
    click(GLUT_MIDDLE_BUTTON, GLUT_UP);
    mouse.update();
    EXPECT_TRUE(mouse.mUp);
    EXPECT_FALSE(mouse.m);
}

TEST_F(MouseTest, OptionMiddleActsAsLeft) {
    // With option down, both the press and the release of the middle button go to the left one,
    // and the middle fields stay false.
    keyboard.option = true;
    click(GLUT_MIDDLE_BUTTON, GLUT_DOWN);
    mouse.update();
    EXPECT_TRUE(mouse.l);
    EXPECT_TRUE(mouse.lDown);
    EXPECT_FALSE(mouse.m);
    EXPECT_FALSE(mouse.mDown);
    click(GLUT_MIDDLE_BUTTON, GLUT_UP);
    mouse.update();
    EXPECT_TRUE(mouse.lUp);
    EXPECT_FALSE(mouse.l);
}

TEST_F(MouseTest, CtrlRightActsAsLeft) {
    click(GLUT_RIGHT_BUTTON, GLUT_DOWN);
    mouse.update();
    EXPECT_TRUE(mouse.r);
    // Ctrl goes down between the press and the release, so the release is sent to the left button.
    // The right button therefore stays held, and the left one, never pressed, reports no edge.
    keyboard.ctrl = true;
    click(GLUT_RIGHT_BUTTON, GLUT_UP);
    mouse.update();
    EXPECT_TRUE(mouse.r);  // taken as a left release
    EXPECT_FALSE(mouse.rUp);
    EXPECT_FALSE(mouse.lUp);  // left was not held

    click(GLUT_RIGHT_BUTTON, GLUT_DOWN);
    mouse.update();
    EXPECT_TRUE(mouse.l);
    EXPECT_TRUE(mouse.lDown);
    click(GLUT_RIGHT_BUTTON, GLUT_UP);
    mouse.update();
    EXPECT_TRUE(mouse.lUp);
}

TEST_F(MouseTest, WheelForOneFrameWithoutDisturbingButtons) {
    click(GLUT_LEFT_BUTTON, GLUT_DOWN);
    // Buttons 3 and 4 are the wheel turned up and down. The release that follows each press must
    // not cancel the turn before update has shown it for one frame.
    click(3, GLUT_DOWN);
    click(3, GLUT_UP);
    click(4, GLUT_DOWN);
    click(4, GLUT_UP);
    click(7, GLUT_DOWN);  // an unknown button changes nothing
    mouse.update();
    EXPECT_EQ(luaNumber("mouse.wheelUp"), 1);
    EXPECT_EQ(luaNumber("mouse.wheelDown"), 1);
    EXPECT_TRUE(mouse.lDown);
    EXPECT_TRUE(mouse.l);
    mouse.update();
    EXPECT_FALSE(mouse.wheelUp);
    EXPECT_FALSE(mouse.wheelDown);
    EXPECT_TRUE(mouse.l);
}

TEST_F(MouseTest, LoadWithNoImageKeepsTheCursor) {
    luaNumber("1");
    // Values put in by hand, so that a failed load which cleared or replaced either of them would
    // show.
    mouse.cursorTexture = 7;
    mouse.cursorSize = FloatVector2d(16, 24);
    // A missing image is reported on the console and the script goes on, so run still succeeds; an
    // argument of the wrong type is a script error and makes run fail.
    ASSERT_TRUE(script()->run("mouse.load('cursors/none.tga')"));
    ASSERT_FALSE(console()->messages.empty());
    EXPECT_EQ(console()->messages.back().text, "Error loading file 'cursors/none.tga'");
    EXPECT_EQ(mouse.cursorTexture, 7);
    EXPECT_FLOAT_EQ(mouse.cursorSize.x, 16);
    EXPECT_FLOAT_EQ(mouse.cursorSize.y, 24);

    EXPECT_FALSE(script()->run("mouse.load({})"));  // Lua's own argument error
}

}  // namespace
