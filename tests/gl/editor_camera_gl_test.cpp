// The editor's views and the navigate tool on the real frame, driven through
// the window callbacks: the five views and the free pose they keep, the
// orbit, pan and zooms, the top view's screen mapping, and picking of meshes
// and lights by the select-objects tool with the shift and ctrl rules.

#include <gtest/gtest.h>

#include <cmath>

#include "HelperLibMath.hpp"
#include "camera.hpp"
#include "editorPicking.hpp"
#include "editor_harness.hpp"
#include "light.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "textpanel.hpp"

namespace {

FloatVector3d toFloat(const DoubleVector3d& v) {
    return FloatVector3d(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

void expectNear(const DoubleVector3d& got, const FloatVector3d& want, double tolerance = 1e-3) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

class EditorCameraGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!h.ready()) GTEST_SKIP() << "no display";
        editor.cameraMode = "free";
        editor.orthoZoom = 60;
        editor.orbitCenter = FloatVector3d(0, 0, 0);
        editor.orbitDistance = 10;
        h.startInMainView();
        h.plainCamera();  // once shown: the hidden frames move the camera
    }
    void TearDown() override {
        if (!h.ready()) return;
        editor.clearSelection();
        editor.cameraMode = "free";
        camera().orthographic = camera().orthographicCentered = false;
    }

    Camera& camera() { return *h.scene.camera; }
    static String title() { return textAt(viewTitle)->caption; }

    // A triangle facing +z around a point, about 1.6 wide.
    Object* facing(const char* name, FloatVector3d at, float normalZ = 1) {
        Object* made = static_cast<Object*>(h.scene.add(name, "mesh").pointer);
        for (const FloatVector3d corner :
             {FloatVector3d(-0.8f, -0.8f, 0), FloatVector3d(0.8f, -0.8f, 0), FloatVector3d(0, 0.8f, 0)}) {
            Vertex v;
            v.pos = corner;
            v.normal = FloatVector3d(0, 0, normalZ);
            made->addVertex(v);
        }
        made->setVertexCount(3);
        made->pos = at;
        made->update();
        return made;
    }
    Light* lamp(const char* name, FloatVector3d at) {
        Light* made = static_cast<Light*>(h.scene.add(name, "pointlight").pointer);
        made->pos = at;
        return made;
    }

    // A drag with a button from one point to another, each move one frame.
    void drag(int button, FloatVector2d from, FloatVector2d to) {
        h.moveTo(from.x, from.y);
        h.press(button);
        h.moveTo(to.x, to.y);
        h.release(button);
    }
    // A click while a modifier key is held: the key goes down and up around
    // it as its own event, and no key is typed with it.
    void clickHolding(int modifierKey, int modifier, FloatVector2d at) {
        static int held = 0;
        held = modifier;
        setModifierReader([] { return held; });
        specialFunc(modifierKey, 0, 0);
        h.click(at.x, at.y);
        specialUpFunc(modifierKey, 0, 0);  // the window reports the state before the event
        setModifierReader(nullptr);
        h.frame();
    }

    EditorHarness h;
};

// Neither the pointer, the wheel nor gravity moves the camera of a shown
// editor: the frame's own camera step is held too.
TEST_F(EditorCameraGl, TheShownEditorHoldsTheCameraStill) {
    camera().fly = false;
    camera().pos = DoubleVector3d(1, 2, 3);
    camera().rot = DoubleVector3d(10, 20, 0);
    h.moveTo(100, -100);
    h.moveTo(500, -400);
    mouseEvent(3, GLUT_DOWN, 500, 400);
    mouseEvent(3, GLUT_UP, 500, 400);
    h.frame(3);
    expectNear(camera().pos, FloatVector3d(1, 2, 3), 0);
    expectNear(camera().rot, FloatVector3d(10, 20, 0), 0);
    EXPECT_FALSE(camera().freeze);  // its own flag back after each step
}

TEST_F(EditorCameraGl, ViewKeysSwitchViewsAndTheFreePoseComesBack) {
    const FloatVector3d pose(3, 4, 5), turn(-20, 30, 0);
    camera().pos = DoubleVector3d(pose.x, pose.y, pose.z);
    camera().rot = DoubleVector3d(turn.x, turn.y, turn.z);
    camera().fov = 70;
    editor.orthoZoom = 25;

    struct Case {
        unsigned char key;
        const char* mode;
        const char* title;
        FloatVector3d pos, rot;
    };
    const Case views[] = {
        {'3', "top", "Top", {0, 10, 0}, {-90, 0, 0}},
        {'4', "front", "Front", {0, 0, 20}, {0, 0, 0}},
        {'5', "right", "Right", {20, 0, 0}, {0, 90, 0}},
    };
    for (const Case& view : views) {
        SCOPED_TRACE(view.mode);
        h.key(view.key);
        EXPECT_EQ(editor.cameraMode, view.mode);
        EXPECT_EQ(title(), view.title);
        EXPECT_TRUE(camera().orthographic);
        EXPECT_TRUE(camera().orthographicCentered);
        EXPECT_EQ(camera().fov, 25.0f);
        expectNear(camera().pos, view.pos);
        expectNear(camera().rot, view.rot);
    }
    // The right view looks along -x.
    const FloatVector3d along = math.degreesToNormal(toFloat(camera().rot));
    EXPECT_NEAR(along.x, -1, 1e-4);

    // Back to free: the pose held before the first orthographic view.
    h.key('1');
    EXPECT_EQ(editor.cameraMode, "free");
    EXPECT_EQ(title(), "Free Camera");
    EXPECT_FALSE(camera().orthographic);
    EXPECT_FALSE(camera().orthographicCentered);
    EXPECT_EQ(camera().fov, 70.0f);
    expectNear(camera().pos, pose);
    expectNear(camera().rot, turn);

    // 1 in the free view changes nothing, not the title either.
    textAt(viewTitle)->setText("elsewhere");
    camera().fov = 50;
    h.key('1');
    EXPECT_EQ(title(), "elsewhere");
    EXPECT_EQ(camera().fov, 50.0f);

    // The free orthographic view keeps the pose and the fov.
    h.key('2');
    EXPECT_EQ(editor.cameraMode, "freeortho");
    EXPECT_EQ(title(), "Free Orthographic Camera");
    EXPECT_TRUE(camera().orthographic);
    EXPECT_EQ(camera().fov, 50.0f);
    expectNear(camera().pos, pose);
}

TEST_F(EditorCameraGl, TheTopViewLooksDownAndItsPointerMapsToWorldUnits) {
    Object* ground = facing("ground", FloatVector3d(0, 0, 0));
    ground->rot = FloatVector3d(-90, 0, 0);  // lying flat, facing up
    ground->update();
    h.settings.widescreenOn = true;  // the view centred on the camera
    h.key('3');
    // The window's centre looks straight down onto the ground.
    h.click(400, -300);
    EXPECT_EQ(selectedObjects, (Array<Object*>{ground}));

    struct Case {
        bool widescreen;
        float ratio;
        FloatVector2d motion, world;
    };
    // 800 x 600 window, fov 60: x by 2 * 60 / 800; y by 2 * 60 / ratio over
    // the height the ratio gives (widescreen on) or the window's height.
    const Case cases[] = {
        {false, 16.0f / 9.0f, {40, 30}, {6, 120 / (16.0f / 9.0f) * 30 / 600}},
        {true, 16.0f / 9.0f, {-40, 30}, {-6, 120 / (16.0f / 9.0f) * 30 / (800 / (16.0f / 9.0f))}},
        {true, 2.0f, {0, -20}, {0, -120 / 2.0f * 20 / 400}},
    };
    for (const Case& c : cases) {
        h.settings.widescreenOn = c.widescreen;
        h.settings.widescreenRatio = c.ratio;
        const FloatVector2d w = editor.remapScreenWorld(c.motion.x, c.motion.y);
        EXPECT_NEAR(w.x, c.world.x, 1e-4);
        EXPECT_NEAR(w.y, c.world.y, 1e-4);
    }
    h.key('1');
    const FloatVector2d none = editor.remapScreenWorld(40, 30);
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
}

TEST_F(EditorCameraGl, NavigatingTheTopViewPansAndZoomsButNeverOrbits) {
    h.key('3');
    h.key('s');
    ASSERT_EQ(editor.activeTools["main"], "navigate");

    drag(GLUT_RIGHT_BUTTON, {400, -300}, {450, -250});
    expectNear(camera().rot, FloatVector3d(-90, 0, 0));
    expectNear(camera().pos, FloatVector3d(0, 10, 0));

    // The world follows the pointer: right and up moves the camera left and
    // towards +z (the top of the view being -z).
    drag(GLUT_LEFT_BUTTON, {400, -300}, {440, -270});
    const FloatVector2d w = editor.remapScreenWorld(40, 30);
    expectNear(camera().pos, FloatVector3d(-w.x, 10, w.y));
    EXPECT_EQ(editor.orbitCenter.x, 0.0f);

    // Each wheel notch changes the width by 2, never below 1.
    struct Notch {
        int button;
        float before, after;
    };
    for (const Notch& notch : {Notch{3, 60, 62}, Notch{4, 60, 58}, Notch{4, 2, 1}, Notch{4, 1, 1}}) {
        editor.orthoZoom = notch.before;
        mouseEvent(notch.button, GLUT_DOWN, 400, 300);
        mouseEvent(notch.button, GLUT_UP, 400, 300);
        h.frame();
        EXPECT_EQ(editor.orthoZoom, notch.after);
        EXPECT_EQ(camera().fov, notch.after);
    }

    // A middle drag upwards widens the view.
    editor.orthoZoom = 10;
    drag(GLUT_MIDDLE_BUTTON, {400, -300}, {400, -290});
    EXPECT_NEAR(editor.orthoZoom, 10 + 10 * (0.01f * 10 + 0.1f), 1e-4);
    EXPECT_EQ(camera().fov, editor.orthoZoom);
}

TEST_F(EditorCameraGl, NavigatingTheFreeViewOrbitsPansAndZoomsAboutTheCentre) {
    editor.orbitCenter = FloatVector3d(1, 2, 3);
    editor.updateCamera();
    expectNear(camera().pos, FloatVector3d(1, 2, 13));  // 10 back along -z
    h.key('s');

    // Orbit: right 20 and up 10 pixels.
    drag(GLUT_RIGHT_BUTTON, {400, -300}, {420, -290});
    expectNear(camera().rot, FloatVector3d(10, -20, 0));
    const FloatVector3d ahead = math.degreesToNormal(toFloat(camera().rot));
    expectNear(camera().pos, editor.orbitCenter - ahead * 10);

    // A pan step at distance 1 is as large as at any distance below it.
    camera().rot = DoubleVector3d(0, 0, 0);
    for (float distance : {1.0f, 0.5f}) {
        editor.orbitCenter = FloatVector3d(0, 0, 0);
        editor.orbitDistance = distance;
        drag(GLUT_LEFT_BUTTON, {400, -300}, {500, -300});
        // Looking along -z, a drag to the right moves the centre to -x.
        EXPECT_NEAR(editor.orbitCenter.x, -0.5f, 1e-2) << distance;
        EXPECT_NEAR(editor.orbitCenter.y, 0.0f, 1e-4) << distance;
    }
    editor.orbitCenter = FloatVector3d(0, 0, 0);
    editor.orbitDistance = 10;
    drag(GLUT_LEFT_BUTTON, {400, -300}, {400, -280});
    EXPECT_NEAR(editor.orbitCenter.y, -1.0f, 1e-2);

    // Drag zoom: up zooms out in proportion, never below 1.
    struct Zoom {
        float before;
        float rise;
        float after;
    };
    for (const Zoom& zoom : {Zoom{10, 10, 11}, Zoom{10, -20, 8}, Zoom{1.5f, -100, 1}}) {
        editor.orbitDistance = zoom.before;
        drag(GLUT_MIDDLE_BUTTON, {400, -300}, {400, -300 + zoom.rise});
        EXPECT_NEAR(editor.orbitDistance, zoom.after, 1e-4);
        expectNear(camera().pos, editor.orbitCenter + FloatVector3d(0, 0, zoom.after));
    }
}

TEST_F(EditorCameraGl, ClicksPickTheNearestFacingMeshOrANearerLightNearTheLine) {
    camera().pos = DoubleVector3d(0, 0, 0);
    Object* near = facing("near", FloatVector3d(0, 0, -10));
    Object* far = facing("far", FloatVector3d(0, 0, -20));
    Object* hidden = facing("hidden", FloatVector3d(0, 0, -5));
    hidden->visible = false;
    Object* away = facing("away", FloatVector3d(1, 0, -5), -1);  // seen from behind, before "behind"
    Object* behind = facing("behind", FloatVector3d(3, 0, -15));

    struct Case {
        const char* what;
        FloatVector3d at;  // a world point on the line under the pointer
        Object* mesh;
    };
    const Case cases[] = {
        {"the nearer of two", {0, 0, -10}, near},
        {"through a back face", {3, 0, -15}, behind},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor.clearSelection();
        // The window point of a world point: 800 x 600, fov 90 vertically.
        const float x = 400 + 300 * c.at.x / -c.at.z, y = -300 - 300 * c.at.y / -c.at.z;
        h.click(x, y);
        EXPECT_EQ(selectedObjects, (Array<Object*>{c.mesh}));
    }
    (void)far;
    (void)away;

    // A light near the line wins when it lies ahead of the camera and nearer
    // to it than the mesh the line hits, the nearest of several; a light
    // behind that mesh or behind the camera, or a hidden one, never.
    lamp("beyond", FloatVector3d(0.5f, 0, -30));
    lamp("back", FloatVector3d(0, 1, 5));
    Light* off = lamp("off", FloatVector3d(0, 0, -3));
    off->shown = false;
    editor.clearSelection();
    h.click(400, -300);
    EXPECT_EQ(selectedObjects, (Array<Object*>{near}));
    EXPECT_TRUE(selectedLights.empty());
    Light* front = lamp("front", FloatVector3d(0, 0.5f, -8));
    Light* nearest = lamp("nearest", FloatVector3d(0.5f, 0, -6));
    h.click(400, -300);
    EXPECT_TRUE(selectedObjects.empty());
    EXPECT_EQ(selectedLights, (Array<Light*>{nearest}));
    nearest->shown = false;
    h.click(400, -300);
    EXPECT_EQ(selectedLights, (Array<Light*>{front}));
    front->pos = FloatVector3d(0, 2, -8);  // beyond the square root of 2
    h.click(400, -300);
    EXPECT_EQ(selectedObjects, (Array<Object*>{near}));
    EXPECT_TRUE(selectedLights.empty());
    // Empty space changes nothing.
    h.click(700, -100);
    EXPECT_EQ(selectedObjects, (Array<Object*>{near}));
}

TEST_F(EditorCameraGl, ShiftAndCtrlHeldThroughAClickAddAndToggle) {
    Object* a = facing("a", FloatVector3d(-2, 0, -10));
    Object* b = facing("b", FloatVector3d(2, 0, -10));
    Light* light = lamp("light", FloatVector3d(0, 5, -10));
    NullObject* null = static_cast<NullObject*>(h.scene.add("null", "null").pointer);
    selectedNulls.push_back(null);
    selectedLights.push_back(light);
    const FloatVector2d atA(340, -300), atB(460, -300);

    h.click(atA.x, atA.y);
    EXPECT_EQ(selectedObjects, (Array<Object*>{a}));
    EXPECT_TRUE(selectedLights.empty());
    EXPECT_EQ(selectedNulls, (Array<NullObject*>{null}));

    // Shift held alone, no key typed with it.
    clickHolding(GLUT_KEY_SHIFT_L, GLUT_ACTIVE_SHIFT, atB);
    EXPECT_EQ(selectedObjects, (Array<Object*>{a, b}));
    clickHolding(GLUT_KEY_SHIFT_L, GLUT_ACTIVE_SHIFT, atA);
    EXPECT_EQ(selectedObjects, (Array<Object*>{a, b}));

    // Ctrl toggles; a sub-object entry goes with its mesh.
    ASSERT_EQ(selectedVertices.size(), 2u);
    selectedVertices[1].push_back(2);
    clickHolding(GLUT_KEY_CTRL_L, GLUT_ACTIVE_CTRL, atA);
    EXPECT_EQ(selectedObjects, (Array<Object*>{b}));
    EXPECT_EQ(selectedVertices, (Array<Array<int>>{{2}}));
    clickHolding(GLUT_KEY_CTRL_L, GLUT_ACTIVE_CTRL, atA);
    EXPECT_EQ(selectedObjects, (Array<Object*>{b, a}));
    EXPECT_EQ(selectedVertices, (Array<Array<int>>{{2}, {}}));

    // Only the first frame of a held button picks.
    h.moveTo(atB.x, atB.y);
    h.press();
    EXPECT_EQ(selectedObjects, (Array<Object*>{b}));
    selectedObjects.clear();
    h.frame(2);
    EXPECT_TRUE(selectedObjects.empty());
    h.release();
}

}  // namespace
