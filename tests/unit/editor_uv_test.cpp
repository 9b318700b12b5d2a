// The UV editor's frame proportions and its drag of the selected triangles'
// texture coordinates. The window on the real frame is tested in
// tests/gl/editor_uv_material_gl_test.cpp.

#include "EditorUv.hpp"

#include <gtest/gtest.h>

#include "objects.hpp"

namespace {

TEST(EditorUv, TheFrameFollowsTheTextureProportions) {
    struct Case {
        int width, height;
        FloatVector2d scale, pos;
    };
    const Case cases[] = {
        {1024, 512, {0.75f, 0.5f}, {0.125f, -0.25f}},
        {512, 512, {0.5625f, 0.75f}, {0.21875f, -0.125f}},
        {1600, 1200, {0.75f, 0.75f}, {0.125f, -0.125f}},
    };
    for (const Case& c : cases) {
        const UvFrame frame = uvFrame(c.width, c.height);
        EXPECT_NEAR(frame.scale.x, c.scale.x, 1e-6) << c.width << "x" << c.height;
        EXPECT_NEAR(frame.scale.y, c.scale.y, 1e-6) << c.width << "x" << c.height;
        EXPECT_NEAR(frame.pos.x, c.pos.x, 1e-6) << c.width << "x" << c.height;
        EXPECT_NEAR(frame.pos.y, c.pos.y, 1e-6) << c.width << "x" << c.height;
    }
}

TEST(EditorUv, ADragMovesTheCornersOfTheListedTriangles) {
    struct Case {
        const char* name;
        Array<int> triangles;
        bool left, middle, right;
        FloatVector2d first, second;  // the uv of triangle 0's and triangle 1's corners afterwards
    };
    const FloatVector2d still(0, 0);
    const Case cases[] = {
        {"left: u and v", {0}, true, false, false, {0.1f, -0.1f}, still},
        {"right: u", {1}, false, false, true, still, {0.1f, 0}},
        {"middle: v", {0}, false, true, false, {0, -0.1f}, still},
        {"listed twice, moved twice", {0, 0}, true, false, false, {0.2f, -0.2f}, still},
        {"no button", {0, 1}, false, false, false, still, still},
        {"past the vertices or negative", {2, -1, 1000000000}, true, true, true, still, still},
    };
    for (const Case& c : cases) {
        Object mesh;
        for (int i = 0; i < 6; ++i) mesh.addVertex();
        mesh.setVertexCount(6);
        // 10 and 5 pixels over a frame drawn 100 x 50 pixels: a tenth of it each way.
        dragUvs(mesh, c.triangles, FloatVector2d(10, 5), FloatVector2d(100, 50), c.left, c.middle, c.right);
        for (int i = 0; i < 6; ++i) {
            const FloatVector2d want = i < 3 ? c.first : c.second;
            EXPECT_NEAR(mesh.getVertexRaw(i).uv.x, want.x, 1e-6) << c.name << " vertex " << i;
            EXPECT_NEAR(mesh.getVertexRaw(i).uv.y, want.y, 1e-6) << c.name << " vertex " << i;
        }
    }
    // A frame not drawn yet has no size to follow.
    Object mesh;
    for (int i = 0; i < 3; ++i) mesh.addVertex();
    mesh.setVertexCount(3);
    dragUvs(mesh, {0}, FloatVector2d(10, 5), FloatVector2d(0, 0), true, false, false);
    EXPECT_EQ(mesh.getVertexRaw(0).uv.x, 0.0f);
    EXPECT_EQ(mesh.getVertexRaw(0).uv.y, 0.0f);
}

}  // namespace
