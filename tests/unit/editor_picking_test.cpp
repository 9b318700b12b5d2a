// The select-objects tool's rules for what a click picked, and the light's
// nearness to the pick line. Picking itself, through a camera, is tested with
// a window (tests/gl/editor_camera_gl_test.cpp).

#include "editorPicking.hpp"

#include <gtest/gtest.h>

#include "editor.hpp"
#include "light.hpp"
#include "null.hpp"
#include "objects.hpp"

namespace {

class EditorPicking : public ::testing::Test {
protected:
    void SetUp() override { editor.clearSelection(); }
    void TearDown() override { editor.clearSelection(); }

    // The selection a case starts from: meshes a, b (b's entries holding
    // marks), light k and a selected null.
    void startWith(const Array<Object*>& meshes, const Array<Light*>& lights) {
        selectedObjects = meshes;
        selectedLights = lights;
        selectedNulls = {&null};
        for (Object* mesh : meshes) {
            const int mark = mesh == &b ? 7 : 1;
            selectedPolygons.push_back({mark});
            selectedEdges.push_back({mark});
            selectedVertices.push_back({mark});
        }
    }

    Object a, b, c;
    Light k, l;
    NullObject null;
};

TEST_F(EditorPicking, ShiftAddsCtrlTogglesAPlainClickReplaces) {
    struct Case {
        const char* what;
        Array<Object*> meshes;
        Array<Light*> lights;
        Object* mesh;
        Light* light;
        bool shift, ctrl;
        Array<Object*> meshesAfter;
        Array<Light*> lightsAfter;
        Array<Array<int>> entriesAfter;  // each sub-object list's
    };
    const Case cases[] = {
        {"plain on a mesh", {&a, &b}, {&k}, &c, nullptr, false, false, {&c}, {}, {{}}},
        {"plain on a light", {&a}, {&k}, nullptr, &l, false, false, {}, {&l}, {}},
        {"shift adds", {&a}, {&k}, &b, nullptr, true, false, {&a, &b}, {&k}, {{1}, {}}},
        {"shift on a selected mesh", {&a, &b}, {}, &a, nullptr, true, false, {&a, &b}, {}, {{1}, {7}}},
        {"shift on a selected light", {}, {&k, &l}, nullptr, &k, true, false, {}, {&k, &l}, {}},
        {"shift wins over ctrl", {&a}, {}, &a, nullptr, true, true, {&a}, {}, {{1}}},
        {"ctrl removes, the order kept", {&a, &b, &c}, {&k}, &a, nullptr, false, true, {&b, &c}, {&k}, {{7}, {1}}},
        {"ctrl adds at the end", {&b}, {}, &a, nullptr, false, true, {&b, &a}, {}, {{7}, {}}},
        {"ctrl removes a light", {&a}, {&k, &l}, nullptr, &k, false, true, {&a}, {&l}, {{1}}},
        {"ctrl adds a light", {&a}, {&k}, nullptr, &l, false, true, {&a}, {&k, &l}, {{1}}},
        {"nothing picked", {&a}, {&k}, nullptr, nullptr, false, false, {&a}, {&k}, {{1}}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        editor.clearSelection();
        startWith(t.meshes, t.lights);
        PickedThing picked;
        picked.mesh = t.mesh;
        picked.light = t.light;
        selectPicked(picked, t.shift, t.ctrl);
        EXPECT_EQ(selectedObjects, t.meshesAfter);
        EXPECT_EQ(selectedLights, t.lightsAfter);
        EXPECT_EQ(selectedNulls, (Array<NullObject*>{&null}));
        // The sub-object entries stay with their meshes; new ones are empty.
        for (const Array<Array<int>>* entries : {&selectedPolygons, &selectedEdges, &selectedVertices})
            EXPECT_EQ(*entries, t.entriesAfter);
    }
}

TEST_F(EditorPicking, EntriesMissingOrSpareAreMadeParallelFirst) {
    selectedObjects = {&a, &b};
    selectedPolygons = {{3}};                 // b has none
    selectedVertices = {{1}, {2}, {9}, {9}};  // two spare entries
    PickedThing picked;
    picked.mesh = &c;
    selectPicked(picked, true, false);
    EXPECT_EQ(selectedPolygons, (Array<Array<int>>{{3}, {}, {}}));
    EXPECT_EQ(selectedVertices, (Array<Array<int>>{{1}, {2}, {}}));
    EXPECT_EQ(selectedEdges, (Array<Array<int>>{{}, {}, {}}));
}

TEST(EditorPickLine, ALightIsNearWithinTheSquareRootOfTwoOnEitherSide) {
    // The line along -z through the origin, its direction of any length.
    const PickLine line{FloatVector3d(0, 0, -1), FloatVector3d(0, 0, -101)};
    struct Case {
        FloatVector3d at;
        bool near;
    };
    for (const Case& c : {Case{{0, 0, -50}, true}, Case{{1, 1, -50}, false}, Case{{1, 0.9f, 300}, true},
                          Case{{1.5f, 0, -5}, false}, Case{{0, -1.4f, 20}, true}}) {
        Light light;
        light.pos = c.at;
        EXPECT_EQ(lineNearLight(line, light), c.near) << c.at.x << " " << c.at.y << " " << c.at.z;
    }
}

}  // namespace
