// Curves: the position at a fraction of the path's length, placed by the
// curve's node, and the Lua method getPos.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SceneGraph.hpp"
#include "camera.hpp"
#include "curve.hpp"
#include "level.hpp"
#include "level_test_support.hpp"
#include "null.hpp"
#include "scene_test_support.hpp"
#include "script_test_support.hpp"

namespace {

// The current level, with one curve in its list and name map.
struct CurveLevel : leveltest::CurrentLevel {
    Curve* curve = new Curve;
    scenetest::SceneElements elements{scene.sceneGraph};

    explicit CurveLevel(bool closed = false) {
        curve->name = "path";
        curve->points = {FloatVector3d(0, 0, 0), FloatVector3d(10, 0, 0), FloatVector3d(10, 10, 0)};
        curve->closed = closed;
        scene.curves.push_back(curve);
        scene.curveMap["path"] = curve;
    }

    // Hangs the curve into the level's graph, at the top when no parent is given.
    void giveNode(SceneGraphNode* parent = nullptr) { elements.hang(parent, OBJECT_CURVE, curve); }
};

void expectAt(const FloatVector3d& p, float x, float y, float z, const char* what) {
    EXPECT_NEAR(p.x, x, 1e-4f) << what;
    EXPECT_NEAR(p.y, y, 1e-4f) << what;
    EXPECT_NEAR(p.z, z, 1e-4f) << what;
}

}  // namespace

TEST(Curve, OpenPathFractions) {
    CurveLevel c;
    c.giveNode();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float x;
        FloatVector3d expected;
    } cases[] = {
        {0, {0, 0, 0}},
        {0.25f, {5, 0, 0}},
        {0.5f, {10, 0, 0}},
        {0.75f, {10, 5, 0}},
        {1, {10, 10, 0}},
        {1.25f, {5, 0, 0}},
        {-3, {0, 0, 0}},
        {2, {10, 10, 0}},
        {5.75f, {10, 5, 0}},
        // Huge and infinite fractions end like any whole number above 1.
        {3e9f, {10, 10, 0}},
        {1e38f, {10, 10, 0}},
        {inf, {10, 10, 0}},
        {-inf, {0, 0, 0}},
    };
    for (const Case& k : cases) {
        FloatVector3d p = c.curve->getPos(k.x);
        EXPECT_NEAR(p.x, k.expected.x, 1e-4f) << k.x;
        EXPECT_NEAR(p.y, k.expected.y, 1e-4f) << k.x;
        EXPECT_NEAR(p.z, k.expected.z, 1e-4f) << k.x;
    }
    // Not a number ends too.
    FloatVector3d p = c.curve->getPos(std::nanf(""));
    EXPECT_TRUE(std::isfinite(p.x));
}

TEST(Curve, ClosedPathWalksTheClosingSegment) {
    CurveLevel c(true);
    c.giveNode();
    const float total = 20 + 10 * std::sqrt(2.0f);
    // 0.9 of the length lies on the segment from (10, 10, 0) back to the start.
    float back = total * 0.9f - 20;
    float left = 10 - back / std::sqrt(2.0f);
    expectAt(c.curve->getPos(0.9f), left, left, 0, "0.9");
    expectAt(c.curve->getPos(1), 0, 0, 0, "1");
    expectAt(c.curve->getPos(0.25f), total / 4, 0, 0, "0.25");
}

TEST(Curve, PlacedByItsNodeWithoutScale) {
    CurveLevel c;
    c.giveNode();
    c.curve->position = FloatVector3d(0, 0, 5);
    c.curve->rotation = FloatVector3d(0, 0, 90);
    c.curve->scale = FloatVector3d(2, 2, 2);
    expectAt(c.curve->getPos(0.25f), 0, 5, 5, "node");

    // Under a null, the null's placement counts as well.
    CurveLevel nested;
    NullObject* null = nested.elements.null(nullptr, FloatVector3d(1, 0, 0));
    nested.giveNode(null->node);
    nested.curve->position = FloatVector3d(0, 0, 5);
    nested.curve->rotation = FloatVector3d(0, 0, 90);
    expectAt(nested.curve->getPos(0.25f), 1, 5, 5, "parent");
}

TEST(Curve, PathsThatGiveTheOrigin) {
    // Not drawn, too few points, or all on one spot: the node's origin for any
    // fraction. A curve made by name, without node, stands at its own place.
    for (int variant = 0; variant < 3; ++variant) {
        CurveLevel c;
        c.curve->position = FloatVector3d(1, 2, 3);
        if (variant == 0) c.curve->drawn = 0;
        if (variant == 1) c.curve->points.resize(1);
        if (variant == 2) c.curve->points.assign(3, FloatVector3d(4, 4, 4));
        for (float x : {0.0f, 0.5f, 1.0f}) expectAt(c.curve->getPos(x), 1, 2, 3, "origin");
    }
}

TEST(Curve, LuaGetPos) {
    scripttest::host();
    CurveLevel c;
    c.giveNode();
    EXPECT_EQ(c.scene.luaUpload(c.curve), 0);  // no obj table yet
    c.scene.luaObj = script()->add(String("obj"));
    EXPECT_EQ(c.scene.luaUpload(c.curve), 1);
    EXPECT_EQ(scripttest::eval("obj.path:getPos(0.75).y"), "5");
    EXPECT_EQ(scripttest::eval("obj.path:getPos(0.25).x"), "5");
    // Above 1 the fraction comes down by whole turns.
    EXPECT_EQ(scripttest::eval("obj.path:getPos(1.25).x .. obj.path:getPos(2.25).x"), "55");

    // The bound fields reach the curve.
    script()->run("obj.path.pos.z = 7 obj.path.rot.x = 3 obj.path.scale.y = 2 obj.path.visible = false");
    EXPECT_EQ(c.curve->position.z, 7);
    EXPECT_EQ(c.curve->rotation.x, 3);
    EXPECT_EQ(c.curve->scale.y, 2);
    EXPECT_FALSE(c.curve->visible);
    EXPECT_EQ(scripttest::eval("obj.path.name"), "path");

    const std::pair<const char*, const char*> bad[] = {
        {"obj.path:getPos()", "Curve error: bad arguments, should be 2 arguments"},
        {"obj.path:getPos(1, 2)", "Curve error: bad arguments, should be 2 arguments"},
        {"obj.path.getPos(5, 0.5)", "Curve error: bad arguments, should be accessed as a class"},
        {"obj.path:getPos('half')", "Curve error: bad arguments"},
        {"obj.path.getPos({name = 'nowhere'}, 0.5)", "Curve error: the curve 'nowhere' doesn't exist."},
        {"obj.path.getPos({}, 0.5)", "Curve error: the curve '' doesn't exist."},
    };
    for (const auto& call : bad) {
        scripttest::clearConsole();
        EXPECT_EQ(scripttest::eval("select('#', " + std::string(call.first) + ")"), "0") << call.first;
        EXPECT_EQ(scripttest::lastMessage(), call.second) << call.first;
    }
    script()->run("obj.path = nil");
}
