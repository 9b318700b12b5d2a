// What the editor's 3D overlay decides before drawing: the stipple of the
// selected triangles, the colour of a selected mesh's edges and where the
// moving arrows of a mesh go. The drawing itself is tested with a window
// (tests/gl/editor_overlay_gl_test.cpp).

#include "editorOverlay.hpp"

#include <gtest/gtest.h>

#include "objects.hpp"

namespace {

TEST(EditorOverlay, StippleRowRHoldsRSetBits) {
    const std::array<unsigned char, 128> mask = selectionStippleMask();
    struct Case {
        int row;
        unsigned char bytes[4];
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0}},           {1, {0x01, 0, 0, 0}},           {7, {0x7F, 0, 0, 0}},
        {8, {0xFF, 0, 0, 0}},        {9, {0xFF, 0x01, 0, 0}},        {20, {0xFF, 0xFF, 0x0F, 0}},
        {24, {0xFF, 0xFF, 0xFF, 0}}, {31, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const Case& c : cases)
        for (int byte = 0; byte < 4; ++byte) EXPECT_EQ(mask[c.row * 4 + byte], c.bytes[byte]) << c.row << ":" << byte;
}

TEST(EditorOverlay, EdgeColourByToolAndTheKindOfSubObjectHeld) {
    const FloatVector4d red(1, 0, 0, 1), amber(1, 0.8f, 0, 1), sky(0, 0.8f, 1, 1), green(0.2f, 1, 0.2f, 1),
        white(1, 1, 1, 1);
    const SubObjectKinds none, polygons{true, false, false}, edges{false, true, false}, vertices{false, false, true},
        all{true, true, true};
    struct Case {
        const char* tool;
        bool selected;
        SubObjectKinds held;
        FloatVector4d colour;
    };
    const Case cases[] = {
        {"selectedges", true, edges, red},    {"selectedges", false, edges, amber},
        {"selectedges", false, none, amber},  {"selectpolygons", false, edges, sky},
        {"selectpolygons", true, edges, red}, {"selectvertices", false, polygons, green},
        {"translate", true, edges, red},      {"translate", false, edges, amber},
        {"translate", false, polygons, sky},  {"rotate", false, vertices, green},
        {"scale", false, all, amber},         {"selectobjects", false, none, white},
        {"", false, polygons, sky},           {"", false, none, white},
    };
    for (const Case& c : cases) {
        const FloatVector4d got = wireEdgeColour(c.tool, c.selected, c.held);
        EXPECT_TRUE(got.x == c.colour.x && got.y == c.colour.y && got.z == c.colour.z && got.w == c.colour.w)
            << c.tool << " selected " << c.selected;
    }
}

// A mesh of two triangles at pos (10, 0, 0), turned 90 degrees about z and
// scaled by 2: local (1, 0, 0) lies at world (10, 2, 0).
class ManipulatorCentre : public ::testing::Test {
protected:
    void SetUp() override {
        for (const FloatVector3d p : {FloatVector3d(0, 0, 0), FloatVector3d(3, 0, 0), FloatVector3d(0, 3, 0),
                                      FloatVector3d(0, 0, 3), FloatVector3d(3, 3, 0), FloatVector3d(0, 0, 0)}) {
            Vertex v;
            v.pos = p;
            mesh.addVertex(v);
        }
        mesh.setVertexCount(6);
        mesh.pos = FloatVector3d(10, 0, 0);
        mesh.rot = FloatVector3d(0, 0, 90);
        mesh.scale = FloatVector3d(2, 2, 2);
    }
    Object mesh;
};

TEST_F(ManipulatorCentre, TheMeanOfTheSelectedVerticesInTheWorldOrThePosition) {
    struct Case {
        const char* what;
        Array<int> polygons, edges, vertices;
        FloatVector3d local;  // the mean in the mesh's space
        bool atPos;
    };
    const Case cases[] = {
        {"nothing selected", {}, {}, {}, {}, true},
        {"three vertices", {}, {}, {0, 1, 2}, {1, 1, 0}, false},
        {"a triangle's corners", {1}, {}, {}, {1, 1, 1}, false},
        // Edge 2 runs from vertex 2 back to vertex 0; vertex 0 counts twice.
        {"edges with repetition", {}, {2, 0}, {}, {0.75f, 0.75f, 0}, false},
        {"kinds together", {}, {1}, {3}, {1, 1, 1}, false},
        {"indices outside the mesh count for nothing", {2, -1}, {9, -2}, {6, 1, -3}, {3, 0, 0}, false},
        {"only indices outside", {7}, {}, {100}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FloatVector3d got = manipulatorCentre(mesh, c.polygons, c.edges, c.vertices);
        // T(10, 0, 0) Rz(90) S(2): (x, y, z) -> (10 - 2y, 2x, 2z).
        const FloatVector3d want = c.atPos ? mesh.pos : FloatVector3d(10 - 2 * c.local.y, 2 * c.local.x, 2 * c.local.z);
        EXPECT_NEAR(got.x, want.x, 1e-4);
        EXPECT_NEAR(got.y, want.y, 1e-4);
        EXPECT_NEAR(got.z, want.z, 1e-4);
    }
}

}  // namespace
