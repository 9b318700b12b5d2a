// Clicking meshes of the current level: which mesh's script function a click
// calls, seen from (0, 0, 5) down -z in the 800 x 600 window.

#include <gtest/gtest.h>
#include "gl.hpp"

#include <memory>
#include <string>

#include "ScriptConsole.hpp"
#include "camera.hpp"
#include "drawing_scene_gl_support.hpp"
#include "mouseMac.hpp"
#include "mousePicking.hpp"
#include "objects.hpp"
#include "rift.hpp"
#include "scene_test_support.hpp"
#include "script_test_support.hpp"

namespace {

// Chooses which of the level's three lists square() appends to; whatever the value, the mesh also
// enters the level's objects.
enum class List { nonstatic, transparent, isStatic };

// Each test starts with the button down at the window's centre and the script table picked empty,
// then places meshes and changes single settings before asking picked() what was called.
class PickingGl : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp with scene still null, and TearDown runs all the same.
        if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
        scene.reset(new overlaygl::DrawingScene);
        // The eye poses outlive the scene, so one left by another test would move the view the
        // expected hits are worked out from.
        for (ovrPosef& pose : EyeRenderPose) pose = OVR::Posef();
        glViewport(0, 0, overlaygl::windowWidth, overlaygl::windowHeight);
        current().camera->pos = DoubleVector3d(0, 0, 5);
        scene->settings.pickerOn = true;
        scene->settings.pickerDraw = "nonstatic";
        // y counts down from the top edge as a negative number, so -300 is row 300 of 600.
        clickAt(400, -300);  // the window's centre
        savedMouse = mouse;
        mouse.lDown = true;
        mouse.lUp = false;
        // record('door') returns a function that, called with 'mouseLDown', appends "door
        // mouseLDown". It looks picked up as a global at each call, so a test can assign a fresh
        // table and the functions made earlier write to that one.
        scripttest::host()->run(
            "picked = {} function record(name) return function(what) "
            "picked[#picked + 1] = name .. ' ' .. what end end");
        console()->messages.clear();
    }
    // After a skip savedMouse was never filled, so the early return keeps it from being copied
    // over the real mouse state.
    void TearDown() override {
        if (!scene) return;
        mouse = savedMouse;
        scene.reset();
    }

    Level& current() { return scene->level(); }
    void clickAt(float x, float y) { scene->settings.pickerPos = FloatVector2d(x, y); }

    // A square of that half side facing +z (or -z) at pos, in the list named,
    // whose script name is a global function that records its name.
    Object* square(const char* name, FloatVector3d pos, float half = 0.5f, List list = List::nonstatic,
                   float facing = 1) {
        Object* mesh = new Object;
        // Two triangles, counter-clockwise seen from +z. The facing argument changes the normals
        // alone and leaves this winding as it is.
        const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
        for (int k = 0; k < 6; ++k) {
            Vertex v;
            v.pos = FloatVector3d(corners[k][0] * half, corners[k][1] * half, 0);
            v.normal = FloatVector3d(0, 0, facing);
            mesh->addVertex(v);
        }
        mesh->setVertexCount(6);
        mesh->pos = pos;
        mesh->name = name;
        mesh->scriptName = name;
        // Has to follow the assignment of pos, which the box is computed from. A test that scales
        // the mesh afterwards must call placeBox again.
        placeBox(*mesh, half);
        current().objects.push_back(mesh);
        (list == List::transparent ? current().transparentObjects
         : list == List::isStatic  ? current().staticObjects
                                   : current().nonstaticObjects)
            .push_back(mesh);
        // The name becomes a Lua global, as in door = record('door'), so it must be a valid Lua
        // identifier.
        scripttest::host()->run((std::string(name) + " = record('" + name + "')").c_str());
        return mesh;
    }
    // Sets the box from position and scale, leaving rotation out: half 0.5 at (3, 0, 0) with scale
    // 1 gives x from 2.5 to 3.5, y from -0.5 to 0.5 and no depth.
    static void placeBox(Object& mesh, float half) {
        const FloatVector3d reach(half * mesh.scale.x, half * mesh.scale.y, 0);
        mesh.worldBox.minX = mesh.pos.x - reach.x;
        mesh.worldBox.maxX = mesh.pos.x + reach.x;
        mesh.worldBox.minY = mesh.pos.y - reach.y;
        mesh.worldBox.maxY = mesh.pos.y + reach.y;
        mesh.worldBox.minZ = mesh.worldBox.maxZ = mesh.pos.z;
    }

    // What the click called, in order.
    std::string picked() {
        // Each call performs a pick, and the table keeps earlier entries, so a test that has
        // already recorded a call must empty picked before asking again. An empty table gives "".
        doPicking();
        return scripttest::eval("table.concat(picked, ', ')");
    }

    std::unique_ptr<overlaygl::DrawingScene> scene;
    Mouse savedMouse;
};

// The door lies right under the click, so an empty result comes from the gate being tested and not
// from a miss.
TEST_F(PickingGl, TheGatesOfAPick) {
    square("door", FloatVector3d(0, 0, 0));
    struct Case {
        const char* what;
        bool on;
        const char* draw;
        bool lDown, lUp;
        const char* called;
    } cases[] = {
        {"a click", true, "nonstatic", true, false, "door mouseLDown"},
        {"picker off", false, "nonstatic", true, false, ""},
        {"draw static", true, "static", true, false, ""},
        {"draw empty", true, "", true, false, ""},
        {"no button this frame", true, "nonstatic", false, false, ""},
        {"a release tests but calls nothing", true, "nonstatic", false, true, ""},
        {"press and release in one frame", true, "nonstatic", true, true, "door mouseLDown"},
    };
    for (const Case& c : cases) {
        scripttest::host()->run("picked = {}");
        scene->settings.pickerOn = c.on;
        scene->settings.pickerDraw = c.draw;
        mouse.lDown = c.lDown;
        mouse.lUp = c.lUp;
        EXPECT_EQ(picked(), c.called) << c.what;
    }
}

TEST_F(PickingGl, OnlyALevelWithANonstaticMeshPicks) {
    square("glass", FloatVector3d(0, 0, 1), 0.5f, List::transparent);
    EXPECT_EQ(picked(), "");
    // This door spans x from 2.5 to 3.5, away from the click at x = 0; it serves to make the
    // nonstatic list non-empty.
    square("door", FloatVector3d(3, 0, 0));
    EXPECT_EQ(picked(), "glass mouseLDown");
}

TEST_F(PickingGl, TheNearestFrontFacingHitWins) {
    // From the camera at z = 5 the distances are back 4, far 7, front 5 and wall 3; the glass
    // added later is at 4.5, ahead of front until it is hidden.
    square("back", FloatVector3d(0, 0, 1), 0.5f, List::nonstatic, -1);  // nearest, but faces away
    square("far", FloatVector3d(0, 0, -2));
    square("front", FloatVector3d(0, 0, 0));
    square("beside", FloatVector3d(3, 0, 2));
    square("wall", FloatVector3d(0, 0, 2), 0.5f, List::isStatic);  // static meshes never
    EXPECT_EQ(picked(), "front mouseLDown");
    square("glass", FloatVector3d(0, 0, 0.5f), 0.5f, List::transparent);
    scripttest::host()->run("picked = {}");
    EXPECT_EQ(picked(), "glass mouseLDown");
    current().transparentObjects.back()->visible = false;
    scripttest::host()->run("picked = {}");
    EXPECT_EQ(picked(), "front mouseLDown");
}

// Both squares are hit at distance 5, so a later hit must be strictly nearer to replace the one
// held.
TEST_F(PickingGl, TiesKeepTheEarlierHit) {
    square("first", FloatVector3d(0, 0, 0));
    square("second", FloatVector3d(0, 0, 0));
    EXPECT_EQ(picked(), "first mouseLDown");
}

// The distances are 80, which misses, 79.9, which hits, and a square half a unit behind the
// camera.
TEST_F(PickingGl, TheFarLimitIsExclusive) {
    struct Case {
        float z;  // the camera is at z = 5
        const char* called;
    } cases[] = {{-75, ""}, {-74.9f, "far mouseLDown"}, {5.5f, ""}};
    for (const Case& c : cases) {
        // Without this the square hit at 79.9 would still be in the list and answer the third
        // case.
        current().nonstaticObjects.clear();
        square("far", FloatVector3d(0, 0, c.z), 10);
        scripttest::host()->run("picked = {}");
        EXPECT_EQ(picked(), c.called) << c.z;
    }
    // The near limit too.
    scene->settings.pickerClipNear = 5.5f;
    current().nonstaticObjects.clear();
    // The square is 5 away, short of the near limit of 5.5.
    square("near", FloatVector3d(0, 0, 0));
    scripttest::host()->run("picked = {}");
    EXPECT_EQ(picked(), "");
}

TEST_F(PickingGl, ThePointIsTakenFromTheTopEdgeAndTheMeshesOwnPlacement) {
    // At z = 0 the window's 600 rows span y from -5 to 5: row 150 from the top is y = 2.5.
    Object* high = square("high", FloatVector3d(0, 2.5f, 0), 0.25f);
    high->scale = FloatVector3d(2, 2, 2);
    high->rot.z = 45;
    // Half 0.5 times scale 2 reaches 1 unit each way, enough for the turned square, whose corners
    // lie about 0.71 from its centre.
    placeBox(*high, 0.5f);
    square("middle", FloatVector3d(0, 0, 0));
    clickAt(400, -150);
    EXPECT_EQ(picked(), "high mouseLDown");
    // Beside every mesh: nothing.
    clickAt(100, -150);
    // Column 100 is x = (100 - 400) / 60 = -5, left of both squares.
    scripttest::host()->run("picked = {}");
    EXPECT_EQ(picked(), "");
}

// A mesh a level file hangs under a null is drawn under the null's transform
// while the scene graph draws, and by its own placement alone without it.
TEST_F(PickingGl, AHungMeshIsPickedWhereItIsDrawn) {
    scenetest::SceneElements hung(current().sceneGraph);
    NullObject* hub = hung.null(nullptr, FloatVector3d(2, 0, 0));
    Object* door = square("door", FloatVector3d(0, 0, 0));
    // Under the hub the door covers x from 1.5 to 2.5, columns 490 to 550; by itself it covers
    // columns 370 to 430. Each click falls in one range and misses the other.
    hung.hang(hub->node, OBJECT_MESH, door);
    // At z = 0 a unit is 60 pixels: x = 2 is column 520.
    struct Case {
        bool sceneGraph;
        float column;
        const char* called;
    } cases[] = {
        {true, 520, "door mouseLDown"},
        {true, 400, ""},
        {false, 400, "door mouseLDown"},
        {false, 520, ""},
    };
    for (const Case& c : cases) {
        scene->settings.sceneGraph = c.sceneGraph;
        clickAt(c.column, -300);
        scripttest::host()->run("picked = {}");
        EXPECT_EQ(picked(), c.called) << c.sceneGraph << " " << c.column;
    }
}

TEST_F(PickingGl, AScriptNameIsLookedUpNeverRun) {
    Object* door = square("door", FloatVector3d(0, 0, 0));
    // ran turns true if any part of a script name is executed as code, which the loop checks after
    // each pick.
    scripttest::host()->run("doors = {front = record('doors.front')} ran = false");
    struct Case {
        const char* scriptName;
        const char* called;
        const char* consoleLine;
    } cases[] = {
        {"doors.front", "doors.front mouseLDown", nullptr},
        {"ran = true --", "", "attempt to call global 'ran = true --' (a nil value)"},
        {"doors.front('x') ran = true; doors.front", "",
         "attempt to call global 'doors.front('x') ran = true; doors.front' (a nil value)"},
        {"doors.back", "", "attempt to call global 'doors.back' (a nil value)"},
        {"", "", nullptr},
    };
    for (const Case& c : cases) {
        door->scriptName = c.scriptName;
        // Cleared for each case so that the line count below belongs to this pick alone.
        console()->messages.clear();
        scripttest::host()->run("picked = {}");
        EXPECT_EQ(picked(), c.called) << c.scriptName;
        EXPECT_EQ(scripttest::eval("tostring(ran)"), "false") << c.scriptName;
        const auto lines = scripttest::consoleLines(*console());
        // Stops the test on a wrong count, since lines[0] below would read past the end of an
        // empty list.
        ASSERT_EQ(lines.size(), c.consoleLine ? 1u : 0u) << c.scriptName;
        if (c.consoleLine) {
            EXPECT_EQ(lines[0].text, c.consoleLine);
        }
    }
}

}  // namespace
