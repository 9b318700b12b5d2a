// The scene graph without drawing: type codes, world queries, the composed
// matrices, the non-static test, removal and copying of nodes, and the Lua
// table sceneGraph.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "SceneGraph.hpp"
#include "camera.hpp"
#include "ikchain.hpp"
#include "light.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "scene_test_support.hpp"
#include "script_test_support.hpp"

using scenetest::at;

namespace {

void expectNear(const FloatVector3d& actual, const FloatVector3d& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A graph and the elements hung in it.
struct Scene : scenetest::SceneElements {
    SceneGraph ownGraph;
    Scene() : SceneElements(ownGraph) {}
};

}  // namespace

TEST(SceneGraph, TypeCodes) {
    const std::pair<int, int> codes[] = {
        {OBJECT_NAME_TAKEN, 0},
        {OBJECT_CAMERA, 1},
        {OBJECT_MESH, 2},
        {OBJECT_UNKNOWN_KIND, 3},
        {OBJECT_LIGHT, 4},
        {OBJECT_PARTICLE, 5},
        {OBJECT_PARTICLE_2D, 6},
        {OBJECT_PANEL, 7},
        {OBJECT_TEXT_PANEL, 8},
        {OBJECT_THUMBNAILS, 9},
        {OBJECT_VIDEO_PANEL, 10},
        {OBJECT_HAIR, 11},
        {OBJECT_LINE_SPHERE_BOX, 12},
        {OBJECT_LINE_2D, 13},
        {OBJECT_POINT, 14},
        {OBJECT_NULL, 15},
        {OBJECT_MATERIAL, 16},
        {OBJECT_IK_ROOT, 17},
        {OBJECT_IK_JOINT, 18},
        {OBJECT_IK_EFFECTOR, 19},
        {OBJECT_CURVE, 20},
        {OBJECT_DISK, 22},
        {OBJECT_CIRCLE, 23},
        {OBJECT_INSTANCE, 25},
        {OBJECT_POLYGON_2D, 26},
    };
    for (const auto& code : codes) EXPECT_EQ(code.first, code.second);
    ObjectAddress none;
    EXPECT_EQ(none.type, 0);
    EXPECT_EQ(none.pointer, nullptr);
}

TEST(SceneGraph, QueriesComposeTranslationAndRotation) {
    Scene s;
    Object* top = s.mesh(nullptr, {1, 2, 3});
    top->rot = FloatVector3d(0, 0, 90);
    expectNear(s.graph.globalPos(at(top)), {1, 2, 3});
    expectNear(s.graph.localPos(at(top), {1, 2, 3}), {1, 2, 3});
    expectNear(s.graph.globalRot(at(top)), {0, 0, 90});

    NullObject* pivot = s.null(nullptr, {0, 5, 0}, {0, 0, 90});
    Object* child = s.mesh(pivot->node, {1, 0, 0});
    expectNear(s.graph.globalPos(at(child)), {0, 6, 0});
    expectNear(s.graph.localPos(at(child), {0, 6, 0}), {1, 0, 0});
    expectNear(s.graph.globalRot(at(child)), {0, 0, 90});
    expectNear(s.graph.localRot(at(child), {0, 0, 90}), {0, 0, 0});
    expectNear(s.graph.localRot(at(child), {0, 0, 120}), {0, 0, 30});
    // A point of the mesh's own frame, and its origin.
    expectNear(s.graph.globalPos(at(child), {1, 0, 0}), {0, 7, 0});
    FloatVector3d origin = s.graph.globalPos(at(child), {0, 0, 0});
    EXPECT_TRUE(origin == s.graph.globalPos(at(child)));

    // Scales are ignored by the queries and applied by the drawing matrix.
    NullObject* scaled = s.null(nullptr, {0, 5, 0}, {}, {2, 2, 2});
    Object* small = s.mesh(scaled->node, {1, 0, 0});
    expectNear(s.graph.globalPos(at(small)), {1, 5, 0});
    Matrix4d4d drawn = s.graph.getMatrix(&s.graph.root, small->node);
    expectNear({drawn[12], drawn[13], drawn[14]}, {2, 5, 0});
    EXPECT_FLOAT_EQ(drawn[0], 2);

    for (ObjectAddress a : {at(top), at(child), at(pivot), ObjectAddress(OBJECT_LIGHT, pivot), ObjectAddress()}) {
        EXPECT_TRUE(s.graph.globalScale(a) == FloatVector3d());
        EXPECT_TRUE(s.graph.globalBaseScale(a) == FloatVector3d());
        EXPECT_TRUE(s.graph.localScale(a, {1, 2, 3}) == FloatVector3d());
        EXPECT_TRUE(s.graph.global(a, 8, {1, 2, 3}) == FloatVector3d());
    }
}

TEST(SceneGraph, MatricesOfAPath) {
    Scene s;
    NullObject* pivot = s.null(nullptr, {0, 5, 0}, {0, 0, 90}, {1, 1, 3});
    Object* child = s.mesh(pivot->node, {1, 0, 0});
    child->scale = FloatVector3d(2, 2, 2);

    Matrix4d4d identity;
    identity.loadIdentity();
    Matrix4d4d none = s.graph.getMatrix(pivot->node, pivot->node);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(none[i], identity[i]) << i;

    Matrix4d4d expected;
    expected.loadIdentity();
    expected.translate(0, 5, 0);
    expected.rotateZ(90);
    expected.scale(1, 1, 3);
    expected.translate(1, 0, 0);
    expected.scale(2, 2, 2);
    Matrix4d4d m = s.graph.getMatrix(&s.graph.root, child->node);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], 1e-5) << i;
    // Below a given top only the nodes under it count.
    Matrix4d4d own = s.graph.getMatrix(pivot->node, child->node);
    EXPECT_NEAR(own[12], 1, 1e-6);
    EXPECT_NEAR(own[13], 0, 1e-6);

    // The reverse form undoes a single node without its scale.
    Matrix4d4d back = s.graph.getMatrixReverse(&s.graph.root, pivot->node);
    FloatVector4d home = back * FloatVector4d(0, 6, 0, 1);
    EXPECT_NEAR(home.x, 1, 1e-5);
    EXPECT_NEAR(home.y, 0, 1e-5);
}

TEST(SceneGraph, BaseTransformsAndOtherKinds) {
    Scene s;
    NullObject* pivot = s.null(nullptr, {0, 5, 0});
    pivot->basePos = FloatVector3d(0, -5, 0);
    pivot->baseRot = FloatVector3d(0, 90, 0);
    Object* child = s.mesh(pivot->node, {1, 0, 0});
    // Without the base flag the base queries see the live pose.
    expectNear(s.graph.globalBasePos(at(child)), {1, 5, 0});
    pivot->useBase = true;
    expectNear(s.graph.globalBasePos(at(child)), {0, -5, -1});
    expectNear(s.graph.globalBaseRot(at(child)), {0, 90, 0});
    expectNear(s.graph.globalPos(at(child)), {1, 5, 0});
    // local never takes the base pose.
    expectNear(s.graph.localPos(at(child), {1, 5, 0}), {1, 0, 0});

    // A skinned mesh is placed by its base transform in every query.
    child->envelopes.emplace_back();
    child->basePos = FloatVector3d(0, 0, 2);
    expectNear(s.graph.globalPos(at(child)), {0, 5, 2});

    // An element without a node stands at the top; other kinds answer nothing.
    NullObject loose;
    loose.pos = FloatVector3d(3, 4, 5);
    expectNear(s.graph.globalPos(at(&loose)), {3, 4, 5});
    expectNear(s.graph.localPos(at(&loose), {3, 4, 5}), {3, 4, 5});
    Light light;
    light.pos = FloatVector3d(1, 1, 1);
    expectNear(s.graph.globalPos(ObjectAddress(OBJECT_LIGHT, &light)), {0, 0, 0});
    expectNear(s.graph.globalPos(ObjectAddress(OBJECT_MESH, nullptr)), {0, 0, 0});

    // Lights and cameras place their children by position and rotation.
    SceneGraphNode* lightNode = s.hang(nullptr, OBJECT_LIGHT, &light);
    Object* lit = s.mesh(lightNode, {0, 1, 0});
    expectNear(s.graph.globalPos(at(lit)), {1, 2, 1});
    Camera camera;
    camera.pos = DoubleVector3d(0, 0, 10);
    SceneGraphNode* cameraNode = new SceneGraphNode;
    cameraNode->address = ObjectAddress(OBJECT_CAMERA, &camera);
    cameraNode->parent = &s.graph.root;
    s.graph.root.children.push_back(cameraNode);
    Object* carried = s.mesh(cameraNode, {0, 1, 0});
    expectNear(s.graph.globalPos(at(carried)), {0, 1, 10});
}

TEST(SceneGraph, EffectorsSitAtTheEndOfTheirChain) {
    Scene s;
    IkRoot root;
    IkJoint first, second;
    first.length = 2;
    second.length = 2;
    root.joints = {&first, &second};
    root.pos = FloatVector3d(1, 0, 0);
    s.hang(nullptr, OBJECT_IK_ROOT, &root);
    s.hang(root.node, OBJECT_IK_JOINT, &first);
    s.hang(first.node, OBJECT_IK_JOINT, &second);
    IkEffector effector;
    effector.pos = FloatVector3d(50, 50, 50);  // an effector's own transform does not count
    s.hang(root.node, OBJECT_IK_EFFECTOR, &effector);
    ObjectAddress end(OBJECT_IK_EFFECTOR, &effector);
    // Unresolved: only its own (empty) transform.
    expectNear(s.graph.globalPos(end), {1, 0, 0});

    effector.root = &root;
    expectNear(s.graph.globalPos(end), {5, 0, 0});
    first.rot = FloatVector3d(0, 0, 90);
    expectNear(s.graph.globalPos(end), {1, 4, 0});
    expectNear(s.graph.globalRot(end), {0, 0, 90});
    // The base queries turn the joints by their base rotation.
    first.baseRot = FloatVector3d(0, 0, -90);
    expectNear(s.graph.globalBasePos(end), {1, -4, 0});

    // A child of the effector is undone through the chain.
    Object* tip = s.mesh(effector.node, {1, 0, 0});
    expectNear(s.graph.globalPos(at(tip)), {1, 5, 0});
    expectNear(s.graph.localPos(at(tip), {1, 5, 0}), {1, 0, 0});
}

TEST(SceneGraph, NonstaticTest) {
    Scene s;
    NullObject* pivot = s.null(nullptr, {});
    Object* underNull = s.mesh(pivot->node, {});
    Object* plain = s.mesh(nullptr, {});
    Object* flagged = s.mesh(nullptr, {});
    flagged->flags = OBJECT_FLAG_STATIC;
    Object* underFlagged = s.mesh(flagged->node, {});
    Light light;
    SceneGraphNode* lightNode = s.hang(nullptr, OBJECT_LIGHT, &light);
    Object* underLight = s.mesh(lightNode, {});
    IkJoint joint;
    s.hang(nullptr, OBJECT_IK_JOINT, &joint);
    Object* underJoint = s.mesh(joint.node, {});

    EXPECT_TRUE(s.graph.nonstatic(underNull->node));
    EXPECT_FALSE(s.graph.nonstatic(plain->node));
    EXPECT_TRUE(s.graph.nonstatic(flagged->node));
    EXPECT_TRUE(s.graph.nonstatic(underFlagged->node));
    EXPECT_FALSE(s.graph.nonstatic(underLight->node));
    EXPECT_TRUE(s.graph.nonstatic(underJoint->node));
    EXPECT_FALSE(s.graph.nonstatic(&s.graph.root));
}

TEST(SceneGraph, RemoveHandsTheChildrenToTheParent) {
    Scene s;
    NullObject* outer = s.null(nullptr, {});
    Object* sibling = s.mesh(outer->node, {});
    NullObject* middle = s.null(outer->node, {});
    Object* a = s.mesh(middle->node, {});
    NullObject* b = s.null(middle->node, {});
    Object* grandchild = s.mesh(b->node, {});

    EXPECT_EQ(s.graph.remove(middle->node), 1);
    middle->node = nullptr;
    ASSERT_EQ(outer->node->children.size(), 3u);
    EXPECT_EQ(outer->node->children[0], sibling->node);
    EXPECT_EQ(outer->node->children[1], a->node);
    EXPECT_EQ(outer->node->children[2], b->node);
    EXPECT_EQ(a->node->parent, outer->node);
    EXPECT_EQ(b->node->parent, outer->node);
    EXPECT_EQ(grandchild->node->parent, b->node);

    // A node the root lists without a parent reference leaves the root.
    Light light;
    SceneGraphNode* shape = new SceneGraphNode;
    shape->address = ObjectAddress(OBJECT_LINE_SPHERE_BOX, &light);
    s.graph.root.children.push_back(shape);
    size_t before = s.graph.root.children.size();
    EXPECT_EQ(s.graph.remove(shape), 1);
    EXPECT_EQ(s.graph.root.children.size(), before - 1);
}

// A name entered twice (a level file may repeat one) names the later node:
// forgetting the earlier node leaves that entry, forgetting the later one
// takes it out, and a node entered anew leaves its earlier name.
TEST(SceneGraph, NodeNamesFollowTheLastEntry) {
    SceneGraph graph;
    SceneGraphNode first, second, third;
    graph.enterName("door", &first);
    graph.enterName("door", &second);
    graph.forgetName(&first);
    EXPECT_EQ(graph.nodeNames.at("door"), &second);
    graph.enterName("gate", &third);
    graph.enterName("arch", &third);
    EXPECT_EQ(graph.nodeNames.count("gate"), 0u);
    graph.forgetName(&second);
    graph.forgetName(&third);
    EXPECT_TRUE(graph.nodeNames.empty());
}

TEST(SceneGraph, NodeCopiesAreDeep) {
    Scene s;
    NullObject* top = s.null(nullptr, {});
    Object* child = s.mesh(top->node, {});
    s.mesh(child->node, {});
    top->node->drawList = true;

    SceneGraphNode copy;
    copy = *top->node;
    EXPECT_TRUE(copy.drawList);
    EXPECT_EQ(copy.address.pointer, top);
    EXPECT_EQ(copy.parent, &s.graph.root);
    ASSERT_EQ(copy.children.size(), 1u);
    EXPECT_NE(copy.children[0], child->node);
    EXPECT_EQ(copy.children[0]->parent, &copy);
    ASSERT_EQ(copy.children[0]->children.size(), 1u);
    EXPECT_EQ(copy.children[0]->children[0]->parent, copy.children[0]);

    EXPECT_EQ(top->node->sceneGraphNode(), &top->node);
    EXPECT_EQ(child->node->sceneGraphNode(), &child->node);
    SceneGraphNode other;
    other.address = ObjectAddress(OBJECT_LIGHT, top);
    EXPECT_EQ(other.sceneGraphNode(), nullptr);
}

TEST(SceneGraph, DrawListFlags) {
    Scene s;
    NullObject* a = s.null(nullptr, {});
    Object* a1 = s.mesh(a->node, {});
    Object* b = s.mesh(nullptr, {});
    s.graph.enableDrawList(nullptr);
    EXPECT_TRUE(s.graph.root.drawList && a->node->drawList && a1->node->drawList && b->node->drawList);
    s.graph.clearDrawList(a->node);
    EXPECT_FALSE(a->node->drawList || a1->node->drawList);
    EXPECT_TRUE(b->node->drawList);
    s.graph.clearDrawList(nullptr);
    EXPECT_FALSE(s.graph.root.drawList || b->node->drawList);
}

TEST(SceneGraph, LuaTableAnswersNothing) {
    scripttest::host();
    EXPECT_TRUE(SceneGraph::scriptInit());
    for (const char* call :
         {"sceneGraph.globalPos()", "sceneGraph.globalRot(1, 'x', {})", "sceneGraph.globalScale(nil)"})
        EXPECT_EQ(scripttest::eval("select('#', " + std::string(call) + ")"), "0") << call;
}

namespace {

// Where a null, a null under it and a mesh under that stand; without the
// middle null the mesh hangs under the first.
struct Poses {
    FloatVector3d outerPos{1, 2, 3}, outerRot{10, 0, 30}, middlePos{0, 5, 0}, middleRot{0, 0, 90}, meshPos{1, 0, 0},
        meshRot{0, 45, 0};
    bool middle = true;
};

struct Chain : Scene {
    NullObject* outer;
    NullObject* middle = nullptr;
    Object* mesh;
    explicit Chain(const Poses& p) {
        outer = null(nullptr, p.outerPos, p.outerRot);
        if (p.middle) middle = null(outer->node, p.middlePos, p.middleRot);
        mesh = this->Scene::mesh(p.middle ? middle->node : outer->node, p.meshPos);
        mesh->rot = p.meshRot;
    }
    // Every query the constraints and curves ask, of the mesh.
    std::vector<FloatVector3d> answers() {
        ObjectAddress m = at(mesh);
        return {graph.globalPos(m), graph.globalRot(m), graph.globalPos(m, {1, 2, 3}), graph.localPos(m, {4, 5, 6}),
                graph.localRot(m, {10, 20, 30})};
    }
};

bool sameBits(const std::vector<FloatVector3d>& a, const std::vector<FloatVector3d>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(FloatVector3d)) == 0;
}

}  // namespace

TEST(SceneGraph, QueriesFollowEveryChangeAboveTheElement) {
    // Changes made one after another to a living graph, as scripts and the
    // animation player make them (straight into the fields), and a removal;
    // after each, the answers are those of a graph built afresh as it now is.
    struct Step {
        const char* what;
        void (*change)(Chain&, Poses&);
    };
    const Step steps[] = {
        {"nothing", [](Chain&, Poses&) {}},
        {"outer moved", [](Chain& c, Poses& p) { c.outer->pos.x = p.outerPos.x = 7; }},
        {"middle turned", [](Chain& c, Poses& p) { c.middle->rot.z = p.middleRot.z = 33; }},
        {"mesh moved", [](Chain& c, Poses& p) { c.mesh->pos.y = p.meshPos.y = -2; }},
        {"zero's sign", [](Chain& c, Poses& p) { c.outer->rot.y = p.outerRot.y = -0.0f; }},
        {"middle removed",
         [](Chain& c, Poses& p) {
             c.graph.remove(c.middle->node);
             c.middle->node = nullptr;
             p.middle = false;
         }},
        {"outer moved again", [](Chain& c, Poses& p) { c.outer->pos.z = p.outerPos.z = -4; }},
    };
    Poses poses;
    Chain live(poses);
    live.answers();
    for (const Step& step : steps) {
        step.change(live, poses);
        Chain fresh(poses);
        EXPECT_TRUE(sameBits(live.answers(), fresh.answers())) << step.what;
        EXPECT_TRUE(sameBits(live.answers(), fresh.answers())) << step.what << ", asked again";
    }
}
