// The editor's 3D overlay on the real frame, read back from screenshots: the
// wireframe of a selected mesh, the moving arrows on it, the tripod in the
// lower-left corner, and the markers of lights (a ball in the light's colour,
// a selected spotlight's red aim ball along its direction).

#include <gtest/gtest.h>

#include "camera.hpp"
#include "editor_harness.hpp"
#include "light.hpp"
#include "objects.hpp"

namespace {

bool red(overlaygl::Rgb p) { return p.r > 170 && p.g < 90 && p.b < 90; }
bool green(overlaygl::Rgb p) { return p.g > 170 && p.r < 90 && p.b < 90; }
bool blue(overlaygl::Rgb p) { return p.b > 170 && p.r < 90 && p.g < 90; }
bool white(overlaygl::Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; }

class EditorOverlayGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!h.ready()) GTEST_SKIP() << "no display";
        h.settings.glowOn = false;
        h.scene.fog.color = FloatVector3d(0, 0, 0);
        h.startInMainView();
        h.plainCamera();
        editor.expertMode = true;  // no bars over the corners
        editor.cameraMode = "free";
        editor.orbitCenter = FloatVector3d(0, 0, -10);
    }
    void TearDown() override {
        if (!h.ready()) return;
        editor.clearSelection();
        editor.expertMode = false;
        editor.orbitCenter = FloatVector3d(0, 0, 0);
    }

    // A hidden mesh (the level draws nothing of it) with these local
    // vertices, selected, its list holding exactly them.
    Object* selectedMesh(const char* name, FloatVector3d at, std::initializer_list<FloatVector3d> corners) {
        Object* made = static_cast<Object*>(h.scene.add(name, "mesh").pointer);
        made->reserveVertices(static_cast<int>(corners.size()));
        for (const FloatVector3d& corner : corners) {
            Vertex v;
            v.pos = corner;
            made->addVertex(v);
        }
        made->setVertexCount(static_cast<int>(corners.size()));
        made->pos = at;
        made->visible = false;
        made->update();
        selectedObjects.push_back(made);
        for (Array<Array<int>>* entries : {&selectedPolygons, &selectedEdges, &selectedVertices})
            entries->push_back(Array<int>());
        return made;
    }

    // Pixels of the test in a square of that half-size around an overlay point.
    template <class Test>
    static int around(const EditorHarness::Shot& shot, int x, int y, int half, Test test) {
        return shot.count(x - half, y + half, x + half, y - half, test);
    }

    EditorHarness h;
};

TEST_F(EditorOverlayGl, ASelectedMeshShowsItsWireframeArrowsAndTheTripod) {
    selectedMesh("big", FloatVector3d(0, 0, -10), {{-3, -2, 0}, {3, -2, 0}, {0, 3, 0}});
    // A stray fourth vertex makes no edge and is never read past.
    selectedMesh("odd", FloatVector3d(-6, 4, -10), {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});

    EditorHarness::Shot shot = h.shot();
    EXPECT_GT(around(shot, 400, -360, 3, white), 0);  // the bottom edge
    EXPECT_EQ(around(shot, 450, -300, 4, red), 0);    // no arrows with the select tool
    // The tripod 70 pixels in from the lower-left corner: its x arrow to the
    // right, its y arrow upwards.
    EXPECT_GT(shot.count(78, -522, 118, -538, red), 0);
    EXPECT_GT(shot.count(64, -488, 76, -522, green), 0);

    h.key('v');
    shot = h.shot();
    EXPECT_GT(around(shot, 450, -300, 3, red), 0);    // x to the right of the mesh's pos
    EXPECT_GT(around(shot, 400, -250, 3, green), 0);  // y upwards
    EXPECT_GT(around(shot, 400, -300, 3, blue), 0);   // z towards the eye
}

TEST_F(EditorOverlayGl, LightsShowAsBallsAndASelectedSpotlightItsAimBall) {
    Light* lamp = static_cast<Light*>(h.scene.add("lamp", "pointlight").pointer);
    lamp->pos = FloatVector3d(6, -3, -20);
    lamp->color = FloatVector3d(0, 1, 0);
    Light* spot = static_cast<Light*>(h.scene.add("spot", "spotlight").pointer);
    spot->pos = FloatVector3d(-6, 3, -20);
    spot->rot = FloatVector3d(0, 90, 0);  // aiming along -x
    spot->color = FloatVector3d(0, 0, 1);
    ASSERT_TRUE(spot->spot);

    EditorHarness::Shot shot = h.shot();
    EXPECT_GT(around(shot, 490, -345, 4, green), 0);
    EXPECT_GT(around(shot, 310, -255, 4, blue), 0);
    EXPECT_EQ(around(shot, 235, -255, 4, red), 0);  // unselected: no aim ball

    selectedLights.push_back(spot);
    shot = h.shot();
    EXPECT_GT(around(shot, 235, -255, 4, red), 0);  // 5 units along its direction
}

}  // namespace
