// Sub-object picking and the transform tools' drags on the real frame, driven
// through the window callbacks: the camera placed so that the pick line under
// a window point is known, on the editor's own cube and grid.

#include <gtest/gtest.h>

#include <algorithm>

#include "camera.hpp"
#include "editorCreate.hpp"
#include "editor_harness.hpp"
#include "light.hpp"
#include "objects.hpp"
#include "script.hpp"

namespace {

class EditorSubObjectsGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!h.ready()) GTEST_SKIP() << "no display";
        // An obj table of the level's own, in which the undo texts find its elements, and the
        // editor's table, whose restore the undo texts of mesh edits call.
        h.scene.luaObj = script()->add(String("obj"));
        static const bool registered = editor.scriptInit();
        (void)registered;
        editor.cameraMode = "free";
        editor.undoHistory = EditorUndo();
        h.settings.widescreenOn = false;
        h.settings.riftIpd = 0;  // the eye on the camera's axis
        h.startInMainView();
    }
    void TearDown() override {
        if (!h.ready()) return;
        setModifierReader(nullptr);
        editor.clearSelection();
        editor.undoHistory = EditorUndo();
        editor.cameraMode = "free";
        camera().orthographic = camera().orthographicCentered = false;
    }

    Camera& camera() { return *h.scene.camera; }

    // The camera at the origin looking along -z, 90 degrees high: a world
    // point (x, y, -10) lies under window point (400 + 30 x, -300 + 30 y).
    void lookAlongMinusZ() {
        camera().pos = DoubleVector3d(0, 0, 0);
        camera().rot = DoubleVector3d(0, 0, 0);
        camera().fov = 90;
    }
    static FloatVector2d under(FloatVector3d world) {
        return FloatVector2d(400 + 300 * world.x / -world.z, -300 + 300 * world.y / -world.z);
    }

    // The editor's cube, placed with its front face 10 ahead and to the lower
    // left, so that the line under a front corner passes no other corner.
    Object* cubeAt(FloatVector3d pos) {
        addCubeAction();
        Object* cube = selectedObjects.at(0);
        cube->pos = pos;
        cube->update();
        lookAlongMinusZ();
        return cube;
    }

    void tool(unsigned char key) { h.key(key); }

    // A left press over the point, held for `frames` frames, then released.
    void pickAt(FloatVector2d at, int held = 0) {
        h.moveTo(at.x, at.y);
        h.press();
        h.frame(held);
        h.release();
    }

    // Shift or ctrl held as a modifier of the window system through whatever
    // follows, until released.
    void hold(int modifierKey, int modifier) {
        static int held = 0;
        held = modifier;
        setModifierReader([] { return held; });
        specialFunc(modifierKey, 0, 0);
    }
    void letGo(int modifierKey) {
        specialUpFunc(modifierKey, 0, 0);
        setModifierReader(nullptr);
        h.frame();
    }

    static Array<int> sorted(Array<int> list) {
        std::sort(list.begin(), list.end());
        return list;
    }

    EditorHarness h;
};

const FloatVector3d cubePos(-3, -3, -11);
// A local point of the cube in the world.
FloatVector3d onCube(float x, float y, float z) { return cubePos + FloatVector3d(x, y, z); }

TEST_F(EditorSubObjectsGl, PicksTheCubesEdgesAndCornersWithEveryCoincidentRecord) {
    cubeAt(cubePos);
    struct Case {
        const char* what;
        unsigned char key;
        FloatVector3d local;
        Array<Array<int>>* list;
        Array<int> picked;
    };
    const Case cases[] = {
        {"inside the edge (1, -1, 1)-(1, 1, 1)", 'e', {1, 0.3f, 1}, &selectedEdges, {1, 15}},
        {"inside the front face's diagonal", 'e', {0.4f, 0.4f, 1}, &selectedEdges, {2, 5}},
        {"on the corner (1, 1, 1)", 't', {1, 1, 1}, &selectedVertices, {2, 3, 14, 15, 26, 27}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tool(c.key);
        pickAt(under(onCube(c.local.x, c.local.y, c.local.z)));
        ASSERT_EQ(c.list->size(), 1u);
        EXPECT_EQ(sorted((*c.list)[0]), c.picked);
    }
}

TEST_F(EditorSubObjectsGl, PicksTheSixRecordsOfTheGridsCentreFromAbove) {
    addGridAction();
    h.settings.widescreenOn = true;  // the orthographic views are centred with the bars
    h.key('3');                      // the top view, centred on the origin
    tool('t');
    pickAt(FloatVector2d(400, -300));
    ASSERT_EQ(selectedVertices.size(), 1u);
    EXPECT_EQ(sorted(selectedVertices[0]), (Array<int>{268, 272, 275, 325, 327, 330}));
}

TEST_F(EditorSubObjectsGl, APlainPressStartsAfreshAndDraggingAdds) {
    cubeAt(cubePos);
    tool('u');
    // The front face's two triangles: 0 below its diagonal, 1 above.
    const FloatVector2d lower = under(onCube(0.5f, -0.5f, 1)), upper = under(onCube(-0.5f, 0.5f, 1));
    pickAt(lower);
    EXPECT_EQ(selectedPolygons, (Array<Array<int>>{{0}}));
    // Held and moved: the pass adds what comes under the pointer.
    h.moveTo(lower.x, lower.y);
    h.press();
    h.moveTo(upper.x, upper.y);
    h.release();
    EXPECT_EQ(selectedPolygons, (Array<Array<int>>{{0, 1}}));
    pickAt(upper);
    EXPECT_EQ(selectedPolygons, (Array<Array<int>>{{1}}));
    // Nothing under the pointer: the press empties nothing.
    pickAt(FloatVector2d(700, -100));
    EXPECT_EQ(selectedPolygons, (Array<Array<int>>{{1}}));
}

TEST_F(EditorSubObjectsGl, ShiftAddsWholeGroupsAndCtrlChangesNothing) {
    cubeAt(cubePos);
    tool('t');
    pickAt(under(onCube(1, 1, 1)));
    hold(GLUT_KEY_SHIFT_L, GLUT_ACTIVE_SHIFT);
    pickAt(under(onCube(-1, 1, 1)));
    letGo(GLUT_KEY_SHIFT_L);
    ASSERT_EQ(selectedVertices.size(), 1u);
    EXPECT_EQ(selectedVertices[0].size(), 10u);  // six records at one corner, four at the other
    const Array<Array<int>> before = selectedVertices;

    hold(GLUT_KEY_CTRL_L, GLUT_ACTIVE_CTRL);
    pickAt(under(onCube(1, -1, 1)));  // not selected: not added
    pickAt(under(onCube(1, 1, 1)));   // selected: not removed
    letGo(GLUT_KEY_CTRL_L);
    EXPECT_EQ(selectedVertices, before);

    tool('u');
    hold(GLUT_KEY_CTRL_L, GLUT_ACTIVE_CTRL);
    pickAt(under(onCube(0.5f, -0.5f, 1)));
    letGo(GLUT_KEY_CTRL_L);
    // The lists are lengthened to the picked mesh; nothing is selected.
    EXPECT_EQ(selectedPolygons, (Array<Array<int>>{{}}));
}

TEST_F(EditorSubObjectsGl, AHiddenSelectedMeshGivesTrianglesButNoEdgesOrVertices) {
    Object* cube = cubeAt(cubePos);
    cube->visible = false;
    struct Case {
        unsigned char key;
        FloatVector3d local;
        Array<Array<int>>* list;
        bool picked;
    };
    const Case cases[] = {
        {'u', {0.5f, -0.5f, 1}, &selectedPolygons, true},
        {'e', {1, 0.3f, 1}, &selectedEdges, false},
        {'t', {1, 1, 1}, &selectedVertices, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        tool(c.key);
        pickAt(under(onCube(c.local.x, c.local.y, c.local.z)));
        const bool any = !c.list->empty() && !(*c.list)[0].empty();
        EXPECT_EQ(any, c.picked);
    }
    cube->visible = true;
}

// A face of the cube moved by a drag: the cube stays closed, and the drag is
// one undo step that gives the vertices back.
TEST_F(EditorSubObjectsGl, DraggingTrianglesMovesTheirCornersEverywhereAsOneUndoStep) {
    Object* cube = cubeAt(cubePos);
    tool('u');
    pickAt(under(onCube(0.5f, -0.5f, 1)));
    h.frame();
    tool('v');
    ASSERT_TRUE(editor.toolActive("translate", "main"));
    const Array<Vertex> before = cube->vertices;
    const size_t steps = editor.undoHistory.undoScripts.size();  // the creation's
    // Right by a tenth of the window's width: 5 units along x.
    h.moveTo(400, -500);
    h.press();
    h.moveTo(480, -500);
    h.release();
    Array<FloatVector3d> corners;  // the distinct positions afterwards
    for (size_t v = 0; v < before.size(); ++v) {
        const FloatVector3d was = before[v].pos, now = cube->vertices[v].pos;
        const bool corner = was == before[0].pos || was == before[1].pos || was == before[2].pos;
        EXPECT_EQ(now, corner ? was + FloatVector3d(5, 0, 0) : was) << v;
        if (std::find(corners.begin(), corners.end(), now) == corners.end()) corners.push_back(now);
    }
    EXPECT_EQ(corners.size(), 8u);  // still closed
    ASSERT_EQ(editor.undoHistory.undoScripts.size(), steps + 1);
    const Array<Vertex> after = cube->vertices;
    const auto positions = [](const Array<Vertex>& vertices) {
        Array<FloatVector3d> at;
        for (const Vertex& v : vertices) at.push_back(v.pos);
        return at;
    };
    h.ctrlKey('z');
    EXPECT_EQ(positions(cube->vertices), positions(before));
    h.ctrlKey('y');
    EXPECT_EQ(positions(cube->vertices), positions(after));
}

// Drags of whole objects and lights with each tool and button.
class EditorDragGl : public EditorSubObjectsGl {
protected:
    Object* mesh(const char* name, FloatVector3d scale = FloatVector3d(1, 1, 1)) {
        Object* made = static_cast<Object*>(h.scene.add(name, "mesh").pointer);
        made->scale = scale;
        selectedObjects.push_back(made);
        for (Array<Array<int>>* lists : {&selectedPolygons, &selectedEdges, &selectedVertices}) lists->emplace_back();
        return made;
    }
    Light* lamp(const char* name) {
        Light* made = static_cast<Light*>(h.scene.add(name, "pointlight").pointer);
        selectedLights.push_back(made);
        return made;
    }
    // A drag with the button by (dx, dy) pixels, y up, in one frame.
    void drag(int button, float dx, float dy) {
        h.moveTo(400, -300);
        h.press(button);
        h.moveTo(400 + dx, -300 + dy);
        h.release(button);
    }
};

TEST_F(EditorDragGl, TranslateRaisesObjectsAndLightsAndRecordsEachOnesMove) {
    Object* a = mesh("a");
    Object* b = mesh("b");
    Light* light = lamp("lamp");
    a->pos = FloatVector3d(1, 2, 3);
    b->pos = FloatVector3d(-1.5f, 0, 0.25f);
    h.key('v');
    drag(GLUT_MIDDLE_BUTTON, 0, 60);  // a tenth of the window's height
    EXPECT_EQ(a->pos, FloatVector3d(1, 7, 3));
    EXPECT_EQ(b->pos, FloatVector3d(-1.5f, 5, 0.25f));
    EXPECT_EQ(light->pos, FloatVector3d(0, 5, 0));

    const EditorUndo& history = editor.undoHistory;
    EXPECT_EQ(history.undoScripts,
              (Array<String>{"obj[\"a\"].pos.x=1;obj[\"a\"].pos.y=2;obj[\"a\"].pos.z=3;",
                             "obj[\"b\"].pos.x=-1.5;obj[\"b\"].pos.y=0;obj[\"b\"].pos.z=0.25;",
                             "obj[\"lamp\"].pos.x=0;obj[\"lamp\"].pos.y=0;obj[\"lamp\"].pos.z=0;"}));
    EXPECT_EQ(history.redoScripts,
              (Array<String>{"obj[\"a\"].pos.x=1;obj[\"a\"].pos.y=7;obj[\"a\"].pos.z=3;",
                             "obj[\"b\"].pos.x=-1.5;obj[\"b\"].pos.y=5;obj[\"b\"].pos.z=0.25;",
                             "obj[\"lamp\"].pos.x=0;obj[\"lamp\"].pos.y=5;obj[\"lamp\"].pos.z=0;"}));
    h.ctrlKey('z');
    EXPECT_EQ(light->pos, FloatVector3d(0, 0, 0));
    EXPECT_EQ(b->pos, FloatVector3d(-1.5f, 5, 0.25f));
    h.ctrlKey('z');
    EXPECT_EQ(b->pos, FloatVector3d(-1.5f, 0, 0.25f));
    EXPECT_EQ(a->pos, FloatVector3d(1, 7, 3));
    h.ctrlKey('z');
    EXPECT_EQ(a->pos, FloatVector3d(1, 2, 3));
    // A click that moves nothing records nothing.
    drag(GLUT_LEFT_BUTTON, 0, 0);
    EXPECT_EQ(history.index, -1);
}

// A button pressed while the pointer moves: that frame's motion already
// moves the object, and undo takes it back to where it stood before.
TEST_F(EditorDragGl, UndoPutsBackWhereTheObjectStoodBeforeThePressFrame) {
    Object* a = mesh("a");
    h.key('v');
    h.moveTo(400, -300);
    pmFunc(480, 300);
    h.press();
    h.release();
    EXPECT_EQ(a->pos, FloatVector3d(5, 0, 0));
    h.ctrlKey('z');
    EXPECT_EQ(a->pos, FloatVector3d(0, 0, 0));
}

// Undo and redo give back the very positions, not ones rounded for the text.
TEST_F(EditorDragGl, UndoAndRedoGiveBackThePositionsExactly) {
    Object* a = mesh("a");
    const FloatVector3d start(100.0625f, 12345.678f, -0.3f);
    a->pos = start;
    h.key('v');
    drag(GLUT_MIDDLE_BUTTON, 0, 25);  // 25 / 600 of 50 units: no short decimal
    const FloatVector3d moved = a->pos;
    ASSERT_NE(moved, start);
    h.ctrlKey('z');
    EXPECT_EQ(a->pos, start);
    h.ctrlKey('y');
    EXPECT_EQ(a->pos, moved);
}

// A name from a level file goes into the texts as an escaped literal: the
// undo puts the object back and runs nothing else.
TEST_F(EditorDragGl, AnObjectsNameCannotRunCodeOnUndo) {
    Object* odd = mesh("q\"]=nil;ran=1;--\n");
    h.key('v');
    drag(GLUT_RIGHT_BUTTON, 80, 0);  // 5 along z
    ASSERT_EQ(editor.undoHistory.undoScripts.size(), 1u);
    const String name = "obj[\"q\\\"]=nil;ran=1;--\\010\"]";
    EXPECT_EQ(editor.undoHistory.undoScripts[0], name + ".pos.x=0;" + name + ".pos.y=0;" + name + ".pos.z=0;");
    EXPECT_EQ(odd->pos, FloatVector3d(0, 0, 5));
    h.ctrlKey('z');
    EXPECT_EQ(odd->pos, FloatVector3d(0, 0, 0));
}

TEST_F(EditorDragGl, TheTopViewMovesUnderThePointerDividedByTheScale) {
    Object* plain = mesh("plain");
    Object* wide = mesh("wide", FloatVector3d(2, 1, 2));
    // Flattened to nothing along z: it would go to infinity there.
    Object* flat = mesh("flat", FloatVector3d(1, 1, 0));
    h.key('3');
    h.key('v');
    drag(GLUT_LEFT_BUTTON, 80, -40);
    const FloatVector2d w = editor.remapScreenWorld(80, -40);
    ASSERT_NE(w.x, 0);
    EXPECT_FLOAT_EQ(plain->pos.x, w.x);
    EXPECT_FLOAT_EQ(plain->pos.z, -w.y);
    EXPECT_FLOAT_EQ(wide->pos.x, w.x / 2);
    EXPECT_FLOAT_EQ(wide->pos.z, -w.y / 2);
    EXPECT_EQ(flat->pos, FloatVector3d(w.x, 0, 0));

    // Lights alone take the plain amount on both axes.
    editor.clearSelection();
    Light* light = lamp("lamp");
    drag(GLUT_LEFT_BUTTON, 80, -40);
    EXPECT_EQ(light->pos, FloatVector3d(5, 0, 5));
}

TEST_F(EditorDragGl, ScaleWithShiftGrowsEveryComponentAndRotateTurnsObjectsAndLights) {
    Object* a = mesh("a");
    Light* light = lamp("lamp");
    h.key('x');
    hold(GLUT_KEY_SHIFT_L, GLUT_ACTIVE_SHIFT);
    drag(GLUT_MIDDLE_BUTTON, 0, 6);  // a hundredth of the height: 0.5
    letGo(GLUT_KEY_SHIFT_L);
    EXPECT_EQ(a->scale, FloatVector3d(1.5f, 1.5f, 1.5f));
    drag(GLUT_LEFT_BUTTON, 8, 0);
    EXPECT_EQ(a->scale, FloatVector3d(2, 1.5f, 1.5f));

    h.key('c');
    drag(GLUT_LEFT_BUTTON, 16, 0);  // 3 degrees about x
    EXPECT_EQ(a->rot, FloatVector3d(3, 0, 0));
    EXPECT_EQ(light->rot, FloatVector3d(3, 0, 0));
    // Each drag is one step for each element it changed, undone last first.
    EXPECT_EQ(editor.undoHistory.undoScripts.size(), 4u);
    h.ctrlKey('z');
    EXPECT_EQ(light->rot, FloatVector3d(0, 0, 0));
    EXPECT_EQ(a->rot, FloatVector3d(3, 0, 0));
    h.ctrlKey('z');
    EXPECT_EQ(a->rot, FloatVector3d(0, 0, 0));
    h.ctrlKey('z');
    EXPECT_EQ(a->scale, FloatVector3d(1.5f, 1.5f, 1.5f));
    h.ctrlKey('z');
    EXPECT_EQ(a->scale, FloatVector3d(1, 1, 1));
}

// With shift held, a turn made slowly over many frames snaps once it passes
// the half step, as one made in a single frame does, and the angle follows
// the whole drag rounded to the step.
TEST_F(EditorDragGl, RotateWithShiftSnapsASlowTurnToTheNearestStep) {
    // Frames of 2 pixels (0.375 degrees) each, and the angle they end at.
    const struct {
        int frames;
        float degrees;
    } cases[] = {{112, 45}, {256, 90}};
    Object* a = mesh("a");
    for (const auto& c : cases) {
        a->rot = FloatVector3d(0, 0, 0);
        h.key('c');
        hold(GLUT_KEY_SHIFT_L, GLUT_ACTIVE_SHIFT);
        h.moveTo(100, -300);
        h.press();
        for (int i = 1; i <= c.frames; ++i) h.moveTo(static_cast<float>(100 + 2 * i), -300);
        h.release();
        letGo(GLUT_KEY_SHIFT_L);
        EXPECT_EQ(a->rot, FloatVector3d(c.degrees, 0, 0)) << c.frames << " frames";
    }
}

}  // namespace
