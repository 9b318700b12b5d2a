// The effector's planar solver over its root's chain, and the Lua entries of
// roots and joints.
#include <gtest/gtest.h>

#include "camera.hpp"
#include "ikchain.hpp"
#include "level.hpp"
#include "script_test_support.hpp"

namespace {

struct Chain {
    IkRoot root;
    IkJoint joints[2];
    IkEffector effector;

    Chain(float length, float turn) {
        for (IkJoint& joint : joints) {
            joint.length = length;
            joint.rot.z = turn;
            root.joints.push_back(&joint);
        }
        effector.root = &root;
    }
};

}  // namespace

TEST(IkChain, EndOfTheChainInThePlane) {
    Chain chain(1, 90);
    FloatVector2d end = chain.effector.ikFsolve2d();
    EXPECT_NEAR(end.x, -1, 1e-5);
    EXPECT_NEAR(end.y, 1, 1e-5);

    // Each joint's term uses its own angle: L cos θ 2(y - gy) - L sin θ 2(x - gx).
    chain.joints[1].rot.z = 0;  // end (0, 1) + (1, 0) turned by 90: (0, 2)
    chain.effector.pos = FloatVector3d(1, 0, 0);
    EXPECT_NEAR(chain.effector.ikFsolveFirstOrder(0), 0 * 4 - 1 * 2 * (0 - 1), 1e-4);
    EXPECT_NEAR(chain.effector.ikFsolveFirstOrder(1), 1 * 2 * 2 - 0, 1e-4);
    EXPECT_TRUE(chain.effector.ikFsolve() == FloatVector3d());
}

TEST(IkChain, SolveStepsDownTheGradient) {
    Chain chain(1, 90);
    // Terms 2 and 2 towards the origin: each angle turns by 0.005 / sqrt(2).
    chain.effector.solveOnce();
    for (const IkJoint& joint : chain.joints) EXPECT_NEAR(joint.rot.z, 90 - 0.0035355f, 1e-5);

    // A step moves the end far less than a unit: one iteration, and the goal
    // becomes the end reached.
    Chain solved(3, 20);
    solved.effector.pos = FloatVector3d(-4, 4, 7);
    solved.effector.solve();
    FloatVector2d end = solved.effector.ikFsolve2d();
    EXPECT_TRUE(solved.effector.pos == FloatVector3d(end.x, end.y, 0));
    EXPECT_NE(solved.joints[0].rot.z, 20);

    // A long chain (a level file may name one joint many times) steps in
    // time with its length: every term of a step shares the chain's end.
    IkJoint link;
    link.length = 1;
    IkRoot rope;
    rope.joints = Array<IkJoint*>(20000, &link);
    IkEffector pulled;
    pulled.root = &rope;
    pulled.pos = FloatVector3d(0, 5, 0);
    pulled.solve();
    EXPECT_NE(link.rot.z, 0);

    // Nothing to turn: no chain, or the end already on the goal.
    IkEffector alone;
    alone.solveOnce();
    alone.solve();
    EXPECT_TRUE(alone.pos == FloatVector3d());
    Chain reached(1, 0);
    reached.effector.pos = FloatVector3d(2, 0, 0);
    reached.effector.solveOnce();
    EXPECT_EQ(reached.joints[0].rot.z, 0);
    EXPECT_EQ(reached.joints[1].rot.z, 0);
}

TEST(IkChain, RootsAndJointsArePublishedWithTheirPose) {
    using scripttest::eval;
    scripttest::host();
    // The tables live as long as the process: the level stays.
    static Level* scene = [] {
        Level* made = new Level;
        made->scriptInit(false);
        return made;
    }();
    static IkRoot root;
    static IkJoint joint;
    root.name = "hip";
    joint.name = "knee";
    joint.rot = FloatVector3d(0, 0, 30);
    EXPECT_EQ(scene->luaUpload(&root), 1);
    EXPECT_EQ(scene->luaUpload(&joint), 1);
    EXPECT_EQ(eval("obj.hip.visible"), "false");
    EXPECT_EQ(eval("obj.knee.rot.z"), "30");
    EXPECT_EQ(eval("obj.knee.length"), "nil");
    scripttest::host()->run("obj.hip.visible = true; obj.hip.scale.y = 2; obj.knee.pos.x = -1");
    EXPECT_TRUE(root.visible);
    EXPECT_EQ(root.scale.y, 2);
    EXPECT_EQ(joint.pos.x, -1);
}
