// The animation player: additive blending of playing and changed channels,
// which lists it visits, the frames it advances, and the constraints applied
// after the channels.
#include <gtest/gtest.h>

#include "animation.hpp"
#include "camera.hpp"
#include "ikchain.hpp"
#include "level.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "scene_test_support.hpp"
#include "timeingMac.hpp"

namespace {

ObjectAnimation channel(const char* name, float value, float weight = 1, bool playing = true) {
    ObjectAnimation c;
    c.channel = name;
    c.keys.push_back(ObjectKey{0, value});
    c.weight = weight;
    c.playing = playing;
    return c;
}

// A linear channel from (0, 0) to (10, 10).
ObjectAnimation ramp(const char* name) {
    ObjectAnimation c = channel(name, 0);
    c.interpolation = INTERPOLATION_LINEAR;
    c.keys.push_back(ObjectKey{10, 10});
    return c;
}

// A current level whose elements are hung at the root of its graph, or under
// a given parent, and owned by its lists; the frame rate is 60.
struct AnimationPlayer : testing::Test {
    Level scene;
    Level* savedLevel = level;
    float savedFps = engineTime.fps;
    scenetest::SceneElements graph{scene.sceneGraph};

    AnimationPlayer() {
        level = &scene;
        engineTime.fps = 60;
    }
    ~AnimationPlayer() override {
        engineTime.fps = savedFps;
        level = savedLevel;
    }

    template <class Element>
    Element* add(Array<Element*>& list, int type, SceneGraphNode* parent = nullptr) {
        Element* element = new Element;
        list.push_back(element);
        graph.hang(parent, type, element);
        return element;
    }
    NullObject* null(FloatVector3d pos = {}, SceneGraphNode* parent = nullptr) {
        NullObject* n = add(scene.nulls, OBJECT_NULL, parent);
        n->pos = pos;
        return n;
    }
};

TEST_F(AnimationPlayer, BlendingIsAdditiveAndUnnormalised) {
    NullObject* n = null();
    n->channels = {channel("pos.x", 2, 0.5f), channel("pos.x", 4, 0.5f), channel("rot.y", 5),
                   channel("rot.y", 100, 1, false), channel("scale.z", 3, 1, false)};
    n->pos.z = 7;    // no channel drives it
    n->scale.z = 9;  // its only channel is stopped and unchanged
    for (int step = 0; step < 3; ++step) {
        animation.perframe();
        EXPECT_FLOAT_EQ(n->pos.x, 3);
        EXPECT_FLOAT_EQ(n->rot.y, 5);  // the stopped channel adds nothing
        EXPECT_EQ(n->pos.z, 7);
        EXPECT_EQ(n->scale.z, 9);
    }
    n->channels[0].weight = n->channels[1].weight = 1;
    animation.perframe();
    EXPECT_FLOAT_EQ(n->pos.x, 6);
}

TEST_F(AnimationPlayer, AStoppedChannelIsAppliedOnceAfterAChange) {
    NullObject* n = null();
    n->channels = {channel("rot.x", 4, 1, false)};
    n->channels[0].weight = 0;  // what blendAll(0) does
    animation.perframe();
    EXPECT_EQ(n->rot.x, 0);
    n->rot.x = 12;  // a script sets it: the channel leaves it alone now
    animation.perframe();
    EXPECT_EQ(n->rot.x, 12);

    // A new frame (frameAll) re-poses once and leaves it there.
    n->channels[0] = ramp("rot.x");
    n->channels[0].playing = false;
    n->channels[0].frame = 4;
    animation.perframe();
    EXPECT_FLOAT_EQ(n->rot.x, 4);
    EXPECT_EQ(n->channels[0].frame, 4);
    n->rot.x = -1;
    animation.perframe();
    EXPECT_EQ(n->rot.x, -1);
}

TEST_F(AnimationPlayer, ValueAfterSomeFramesFollowsTheChannel) {
    NullObject* n = null();
    n->channels = {ramp("pos.y")};
    // 30 key frames per second at 60 frames per second: half a key frame per step.
    for (int step = 1; step <= 7; ++step) {
        animation.perframe();
        EXPECT_FLOAT_EQ(n->pos.y, 0.5f * (step - 1)) << step;  // evaluated before the advance
        EXPECT_FLOAT_EQ(n->channels[0].frame, 0.5f * step);
    }
}

TEST_F(AnimationPlayer, VisitsTheAnimatedListsOnly) {
    Object* moving = add(scene.objects, OBJECT_MESH);
    scene.nonstaticObjects.push_back(moving);
    Object* still = add(scene.objects, OBJECT_MESH);  // the static list's, or the transparent list's
    IkRoot* root = add(scene.ikRoots, OBJECT_IK_ROOT);
    IkJoint* joint = add(scene.ikJoints, OBJECT_IK_JOINT);
    IkEffector* effector = add(scene.ikEffectors, OBJECT_IK_EFFECTOR);
    moving->channels = {channel("pos.x", 1)};
    still->channels = {channel("pos.x", 1)};
    root->channels = {channel("rot.x", 2)};
    joint->channels = {channel("rot.z", 3)};
    effector->channels = {channel("scale.y", 4)};
    animation.perframe();
    EXPECT_EQ(moving->pos.x, 1);
    EXPECT_EQ(still->pos.x, 0);
    EXPECT_EQ(still->channels[0].frame, 0);
    EXPECT_EQ(root->rot.x, 2);
    EXPECT_EQ(joint->rot.z, 3);
    EXPECT_EQ(effector->scale.y, 4);
}

TEST_F(AnimationPlayer, AChannelWithoutATargetTakesNoPart) {
    NullObject* n = null({1, 2, 3});
    n->channels = {channel("Pos.x", 5), channel("pos.x ", 5), channel("", 5)};
    animation.perframe();
    EXPECT_EQ(n->pos.x, 1);
    for (const ObjectAnimation& c : n->channels) EXPECT_EQ(c.frame, 0);
}

TEST_F(AnimationPlayer, ConstraintsFollowTheirTargetsAfterTheChannels) {
    NullObject* target = null({5, 1, 0});
    target->rot = FloatVector3d(0, 30, 0);
    target->scale = FloatVector3d(4, 4, 4);
    NullObject* parent = null({1, 0, 0});
    NullObject* follower = null({}, parent->node);
    follower->channels = {channel("pos.x", 100)};
    for (HeldAddress& slot : follower->constraintTargets) slot = ObjectAddress(OBJECT_NULL, target);

    // Resolved by name but no such element: nothing to follow.
    NullObject* orphan = null({2, 2, 2});
    orphan->constraintTargets[0] = ObjectAddress(OBJECT_NULL, nullptr);

    animation.perframe();
    EXPECT_NEAR(follower->pos.x, 4, 1e-5);  // the target's place seen from under the parent
    EXPECT_NEAR(follower->pos.y, 1, 1e-5);
    EXPECT_NEAR(follower->rot.y, 30, 1e-4);
    EXPECT_EQ(follower->scale.x, 1);  // the scale target is not applied
    EXPECT_EQ(orphan->pos.x, 2);

    target->pos.x = 8;
    animation.perframe();
    EXPECT_NEAR(follower->pos.x, 7, 1e-5);
}

}  // namespace
