// Framing: where the camera and the orbit go for the level and for the
// selection, and what leaves them alone.

#include <gtest/gtest.h>

#include <cmath>

#include "HelperLibMath.hpp"
#include "camera.hpp"
#include "editor.hpp"
#include "editor_test_support.hpp"
#include "level.hpp"
#include "light.hpp"
#include "objects.hpp"

namespace {

// A level looked at by a turned camera, with a few meshes and lights.
struct FramedLevel : EditedLevel {
    FramedLevel() {
        scene.camera->rot = DoubleVector3d(30, 45, 0);
        scene.camera->pos = DoubleVector3d(7, 7, 7);
    }

    Object* mesh(const char* name, FloatVector3d pos, float half) {
        Object* m = static_cast<Object*>(scene.add(name, "mesh").pointer);
        m->pos = pos;
        m->worldBox.minX = m->worldBox.minY = m->worldBox.minZ = -half;
        m->worldBox.maxX = m->worldBox.maxY = m->worldBox.maxZ = half;
        m->boxBuilt = true;
        return m;
    }
    Light* light(const char* name, FloatVector3d pos) {
        Light* l = static_cast<Light*>(scene.add(name, "pointlight").pointer);
        l->pos = pos;
        return l;
    }

    // The camera, its rotation kept, at distance behind the centre along its
    // view; the orbit on both.
    void expectFramed(FloatVector3d centre, float distance) const {
        const Camera* camera = scene.camera;
        EXPECT_EQ(camera->rot.x, 30);
        EXPECT_EQ(camera->rot.y, 45);
        const FloatVector3d view = math.degreesToNormal(FloatVector3d(30, 45, 0));
        EXPECT_NEAR(camera->pos.x, centre.x - view.x * distance, 1e-4);
        EXPECT_NEAR(camera->pos.y, centre.y - view.y * distance, 1e-4);
        EXPECT_NEAR(camera->pos.z, centre.z - view.z * distance, 1e-4);
        EXPECT_NEAR(editor.orbitCenter.x, centre.x, 1e-5);
        EXPECT_NEAR(editor.orbitCenter.y, centre.y, 1e-5);
        EXPECT_NEAR(editor.orbitCenter.z, centre.z, 1e-5);
        EXPECT_NEAR(editor.orbitDistance, distance, 1e-4);
    }
    void expectUntouched() const {
        EXPECT_EQ(scene.camera->pos.x, 7);
        EXPECT_EQ(scene.camera->pos.y, 7);
        EXPECT_EQ(scene.camera->pos.z, 7);
        EXPECT_EQ(editor.orbitDistance, 10.0f);
    }
};

// One triangle with corners at the given object-space points.
void addTriangle(Object* m, FloatVector3d a, FloatVector3d b, FloatVector3d c) {
    for (const FloatVector3d& p : {a, b, c}) {
        Vertex v;
        v.pos = p;
        m->addVertex(v);
    }
    m->setVertexCount(static_cast<int>(m->vertices.size()));
}

struct OrbitKept {
    FloatVector3d centre = editor.orbitCenter;
    float distance = editor.orbitDistance;
    OrbitKept() { editor.orbitDistance = 10.0f; }
    ~OrbitKept() {
        editor.orbitCenter = centre;
        editor.orbitDistance = distance;
    }
};

}  // namespace

TEST(EditorFraming, AllFramesTheVisibleMeshesPivotsAndEveryLight) {
    OrbitKept kept;
    FramedLevel f;
    f.mesh("near", {2, 0, 0}, 1);
    f.mesh("far", {4, 0, 0}, 3);
    f.mesh("hidden", {100, 0, 0}, 50)->visible = false;
    f.light("lamp", {0, 6, 0});
    editor.centerAll();
    // Pivots (2, 0, 0), (4, 0, 0) and the light (0, 6, 0); the boxes from -3
    // to 3 on x and z and to 6 on y.
    f.expectFramed({2, 2, 0}, std::sqrt(6.0f * 6.0f + 9.0f * 9.0f + 6.0f * 6.0f));
}

TEST(EditorFraming, NothingToFrameLeavesTheCameraAsItIs) {
    OrbitKept kept;
    {
        FramedLevel f;
        editor.centerAll();
        editor.centerSelected();
        f.expectUntouched();
    }
    {
        // Every listed mesh hidden and no light.
        FramedLevel f;
        f.mesh("hidden", {3, 0, 0}, 1)->visible = false;
        editor.centerAll();
        f.expectUntouched();
        selectedNulls.push_back(nullptr);  // nulls are never framed
        editor.centerSelected();
        f.expectUntouched();
        selectedNulls.clear();
    }
}

TEST(EditorFraming, SelectedTrianglesEdgesAndVerticesFrameTheirCornersInTheWorld) {
    OrbitKept kept;
    struct Case {
        Array<Array<int>>* list;
        Array<int> picked;
        FloatVector3d centre;
        float distance;
    };
    // The mesh stands at (10, 0, 0) scaled by 2; triangle 1 has corners
    // (0, 0, 0), (1, 0, 0) and (0, 1, 0) in its own space. Edge 5 runs from
    // vertex 5 to vertex 3.
    const float diagonal = std::sqrt(2.0f * 2.0f + 2.0f * 2.0f);
    const Case cases[] = {
        {&selectedPolygons, {1}, {10 + 2.0f / 3, 2.0f / 3, 0}, diagonal},
        {&selectedEdges, {5}, {10, 1, 0}, 2},
        {&selectedVertices, {4}, {12, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        FramedLevel f;
        Object* m = f.mesh("m", {10, 0, 0}, 50);
        m->scale = FloatVector3d(2, 2, 2);
        addTriangle(m, {5, 5, 5}, {6, 5, 5}, {5, 6, 5});
        addTriangle(m, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        selectedObjects.push_back(m);
        for (Array<Array<int>>* lists : {&selectedPolygons, &selectedEdges, &selectedVertices}) lists->pushBack();
        (*c.list)[0] = c.picked;
        editor.centerSelected();
        f.expectFramed(c.centre, c.distance);
    }
}

TEST(EditorFraming, AWholeSelectedMeshFramesByItsPivotAndItsBoxMadeCurrent) {
    OrbitKept kept;
    FramedLevel f;
    Object* m = f.mesh("edited", {0, 0, 0}, 0);
    addTriangle(m, {-2, 0, 0}, {2, 0, 0}, {0, 1, 0});
    m->boxBuilt = false;  // just edited
    selectedObjects.push_back(m);
    editor.centerSelected();
    f.expectFramed({0, 0, 0}, std::sqrt(4.0f * 4.0f + 1.0f));
}

TEST(EditorFraming, LightsAloneFrameAtTheirMean) {
    OrbitKept kept;
    FramedLevel f;
    selectedLights.push_back(f.light("a", {1, 2, 3}));
    selectedLights.push_back(f.light("b", {3, 2, 1}));
    editor.centerSelected();
    // The box of the points grows from the origin.
    f.expectFramed({2, 2, 2}, std::sqrt(9.0f + 4.0f + 9.0f));
}
