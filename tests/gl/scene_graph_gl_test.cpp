// The scene graph's drawing traversal: which nodes are called back, in which
// order, with which model-view matrix, and that the matrix stack stays balanced.

#include <gtest/gtest.h>
#include "gl.hpp"

#include <vector>

#include "SceneGraph.hpp"
#include "camera.hpp"
#include "ikchain.hpp"
#include "level.hpp"
#include "light.hpp"
#include "overlay_gl_support.hpp"
#include "scene_test_support.hpp"

namespace {

struct Call {
    ObjectAddress address;
    int piece;
    float matrix[16];
};
std::vector<Call> calls;

void record(ObjectAddress address) {
    Call call{address, -1, {}};
    if (address.type == OBJECT_MESH) call.piece = static_cast<Object*>(address.pointer)->currentPiece;
    glGetFloatv(GL_MODELVIEW_MATRIX, call.matrix);
    calls.push_back(call);
}

// A graph and its elements, drawn from a camera at the origin looking down -z
// with identity head poses: the view is the identity.
struct Scene : scenetest::SceneElements {
    Level level;

    Scene() : SceneElements(level.sceneGraph) { ::level = &level; }
    ~Scene() { ::level = nullptr; }

    // A mesh whose world box is centred at centre.
    Object* mesh(SceneGraphNode* parent, FloatVector3d pos, FloatVector3d centre = {}) {
        Object* m = SceneElements::mesh(parent, pos);
        m->worldBox.minX = centre.x - 1;
        m->worldBox.maxX = centre.x + 1;
        m->worldBox.minY = centre.y - 1;
        m->worldBox.maxY = centre.y + 1;
        m->worldBox.minZ = m->worldBox.maxZ = centre.z;
        return m;
    }
    void draw(bool afterTransform) {
        calls.clear();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        level.sceneGraph.draw(record, afterTransform);
    }
};

int stackDepth() {
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    return depth;
}

}  // namespace

TEST(SceneGraphGl, ModelviewInsideTheCallback) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    Scene s;
    NullObject* turned = s.null(nullptr, {0, 5, 0}, {0, 0, 90});
    Object* a = s.mesh(turned->node, {1, 0, 0});
    NullObject* scaled = s.null(nullptr, {0, 5, 0}, {}, {2, 2, 2});
    Object* b = s.mesh(scaled->node, {1, 0, 0});
    s.level.sceneGraph.enableDrawList(nullptr);
    s.level.sceneGraph.clearDrawList(turned->node);
    s.level.sceneGraph.clearDrawList(scaled->node);
    a->node->drawList = b->node->drawList = true;

    int depth = stackDepth();
    s.draw(true);
    EXPECT_EQ(stackDepth(), depth);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NEAR(calls[0].matrix[12], 0, 1e-5);
    EXPECT_NEAR(calls[0].matrix[13], 6, 1e-5);
    // Drawing applies the scale that the queries ignore.
    EXPECT_NEAR(calls[1].matrix[12], 2, 1e-5);
    EXPECT_NEAR(calls[1].matrix[13], 5, 1e-5);
    EXPECT_NEAR(calls[1].matrix[0], 2, 1e-5);
    FloatVector3d queried = s.level.sceneGraph.globalPos(ObjectAddress(OBJECT_MESH, b));
    EXPECT_NEAR(queried.x, 1, 1e-5);

    // Before its own transform a node sees its parent's.
    s.draw(false);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NEAR(calls[1].matrix[12], 0, 1e-5);
    EXPECT_NEAR(calls[1].matrix[13], 5, 1e-5);
}

// Chains of nested nodes as long as a rig's may be, deeper than OpenGL's own
// matrix stack (32 on Mesa). Each node places what it holds, also what it
// holds beside a deeper branch, and the nodes after the chains are placed as
// if they were not there.
TEST(SceneGraphGl, ChainsDeeperThanTheMatrixStack) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    Scene s;
    auto chain = [&](NullObject* from, int links) {
        for (int i = 0; i < links; ++i) from = s.null(from ? from->node : nullptr, {1, 0, 0});
        return from;
    };
    NullObject* fork = chain(nullptr, 40);
    Object* deep = s.mesh(chain(fork, 20)->node, {0, 2, 0});
    Object* beside = s.mesh(fork->node, {0, 1, 0});
    Object* after = s.mesh(s.null(nullptr, {0, 0, -3})->node, {0, 1, 0});
    s.level.sceneGraph.clearDrawList(nullptr);
    deep->node->drawList = beside->node->drawList = after->node->drawList = true;
    while (glGetError() != GL_NO_ERROR) {}

    int depth = stackDepth();
    s.draw(true);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(stackDepth(), depth);
    ASSERT_EQ(calls.size(), 3u);
    struct Placed {
        const Object* mesh;
        float x, y, z;
    };
    for (const Placed& p : {Placed{deep, 60, 2, 0}, Placed{beside, 40, 1, 0}, Placed{after, 0, 1, -3}}) {
        const Call* call = nullptr;
        for (const Call& c : calls)
            if (c.address.pointer == p.mesh) call = &c;
        ASSERT_TRUE(call);
        EXPECT_NEAR(call->matrix[12], p.x, 1e-4) << p.x << " " << p.y;
        EXPECT_NEAR(call->matrix[13], p.y, 1e-4) << p.x << " " << p.y;
        EXPECT_NEAR(call->matrix[14], p.z, 1e-4) << p.x << " " << p.y;
    }
}

TEST(SceneGraphGl, ChildrenNearestFirstAndPiecesOneByOne) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    Scene s;
    s.level.camera->pos = DoubleVector3d(0, 0, 10);
    NullObject* parent = s.null(nullptr, {});
    // Squared distances 4, 1 and 9 from the camera, and a light.
    Object* four = s.mesh(parent->node, {}, {0, 0, 8});
    Object* one = s.mesh(parent->node, {}, {0, 0, 9});
    Object* nine = s.mesh(parent->node, {}, {0, 0, 7});
    Light light;
    s.hang(parent->node, OBJECT_LIGHT, &light);
    // The top level keeps its list order whatever the distances.
    Object* far = s.mesh(nullptr, {}, {0, 0, -100});
    Object* near = s.mesh(nullptr, {}, {0, 0, 10});
    near->pieceCount = 3;
    s.level.sceneGraph.enableDrawList(nullptr);

    s.draw(false);
    std::vector<void*> order;
    for (const Call& c : calls) order.push_back(c.address.pointer);
    std::vector<void*> expected = {parent, &light, one, four, nine, far, near, near, near};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(calls[6].piece, 0);
    EXPECT_EQ(calls[7].piece, 1);
    EXPECT_EQ(calls[8].piece, 2);
    EXPECT_EQ(calls[5].piece, 0);  // a mesh of one piece is called once

    // Only flagged nodes are called back; a graph without nodes calls nothing.
    s.level.sceneGraph.clearDrawList(nullptr);
    one->node->drawList = true;
    s.draw(true);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].address.pointer, one);
    SceneGraph empty;
    calls.clear();
    empty.draw(record, true);
    EXPECT_TRUE(calls.empty());
}

TEST(SceneGraphGl, EffectorDrawnFromItsRootWhereverItHangs) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    Scene s;
    IkRoot root;
    IkJoint first, second;
    first.length = 2;
    second.length = 2;
    second.scale = FloatVector3d(1, 1, 1);
    first.scale = FloatVector3d(1, 1, 1);
    root.joints = {&first, &second};
    root.pos = FloatVector3d(10, 0, 0);
    root.scale = FloatVector3d(1, 1, 1);
    s.hang(nullptr, OBJECT_IK_ROOT, &root);
    NullObject* elsewhere = s.null(nullptr, {0, 100, 0});
    IkEffector effector;
    effector.root = &root;
    s.hang(elsewhere->node, OBJECT_IK_EFFECTOR, &effector);
    s.level.sceneGraph.clearDrawList(nullptr);
    effector.node->drawList = true;

    int depth = stackDepth();
    s.draw(true);
    EXPECT_EQ(stackDepth(), depth);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0].matrix[12], 14, 1e-4);
    EXPECT_NEAR(calls[0].matrix[13], 0, 1e-4);
}
