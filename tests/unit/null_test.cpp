// Nulls: their constraints, and the Lua entries of nulls and lights.
#include <gtest/gtest.h>

#include "ObjectAddress.hpp"
#include "camera.hpp"
#include "ikchain.hpp"
#include "level.hpp"
#include "light.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "script_test_support.hpp"

namespace {

// Compares floats exactly, which holds because the values checked here are set or copied, not
// computed.
void expectAt(const FloatVector3d& v, float x, float y, float z) {
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
    EXPECT_EQ(v.z, z);
}

}  // namespace

// Each constraint slot drives one member: slot 0 the position, slot 1 the rotation, slot 2 the
// scale. A member whose slot has no target keeps its own value, so the rotation of 7, 7, 7
// survives the first update.
TEST(Null, ConstraintsCopyTheTargetsOwnValues) {
    NullObject target;
    target.pos = FloatVector3d(1, 2, 3);
    target.rot = FloatVector3d(4, 5, 6);
    NullObject follower;
    follower.rot = FloatVector3d(7, 7, 7);
    follower.constraintTargets[0] = ObjectAddress(OBJECT_NULL, &target);
    follower.update();
    expectAt(follower.pos, 1, 2, 3);
    expectAt(follower.rot, 7, 7, 7);
    expectAt(follower.scale, 1, 1, 1);

    // Roots and joints count; meshes, lights, effectors and names never found do not.
    IkRoot root;
    root.rot = FloatVector3d(0, 90, 0);
    IkJoint joint;
    joint.scale = FloatVector3d(2, 2, 2);
    follower.constraintTargets[1] = ObjectAddress(OBJECT_IK_ROOT, &root);
    follower.constraintTargets[2] = ObjectAddress(OBJECT_IK_JOINT, &joint);
    follower.update();
    expectAt(follower.rot, 0, 90, 0);
    expectAt(follower.scale, 2, 2, 2);

    Object mesh;
    mesh.pos = FloatVector3d(9, 9, 9);
    IkEffector effector;
    effector.pos = FloatVector3d(8, 8, 8);
    const ObjectAddress ignored[] = {{OBJECT_MESH, &mesh}, {OBJECT_IK_EFFECTOR, &effector}, {OBJECT_NULL, nullptr}};
    for (const ObjectAddress& a : ignored) {
        // A fresh null for each address, starting at -1, so that neither an earlier target nor a
        // reset to zero could pass for an ignored constraint.
        NullObject n;
        n.pos = FloatVector3d(-1, -1, -1);
        n.constraintTargets[0] = ObjectAddress(a);
        n.update();
        expectAt(n.pos, -1, -1, -1);
    }
}

// a is updated before b, so in the first pass it copies b's old position of 0 while b takes 5 from
// c. The 5 reaches a in the second pass: each link against the list order costs one more pass.
TEST(Null, UpdatesInListOrderSeeThePreviousValues) {
    NullObject a, b, c;
    c.pos = FloatVector3d(5, 0, 0);
    a.constraintTargets[0] = ObjectAddress(OBJECT_NULL, &b);
    b.constraintTargets[0] = ObjectAddress(OBJECT_NULL, &c);
    NullObject* nulls[] = {&a, &b};
    for (NullObject* n : nulls) n->update();
    expectAt(a.pos, 0, 0, 0);
    expectAt(b.pos, 5, 0, 0);
    for (NullObject* n : nulls) n->update();
    expectAt(a.pos, 5, 0, 0);
}

TEST(Light, Defaults) {
    Light light;
    EXPECT_EQ(light.intensity, 1);
    EXPECT_EQ(light.umbra, 1);
    EXPECT_TRUE(light.shadow);
    EXPECT_EQ(light.shadowQuality, 3);
    expectAt(light.color, 1, 1, 1);
    EXPECT_EQ(light.cone, 60);
    EXPECT_EQ(light.spread, 2);
    EXPECT_EQ(light.falloffStart, 0);
    EXPECT_EQ(light.falloffStop, 100);
    EXPECT_FALSE(light.spot);
    // A light's scale starts at zero, where a null's starts at one.
    expectAt(light.scale, 0, 0, 0);
    EXPECT_TRUE(light.shown);
    EXPECT_EQ(light.node, nullptr);
}

TEST(SceneScript, LightAndNullEntriesAreBoundToTheirMembers) {
    using scripttest::eval;
    scripttest::host();
    Level loose;
    Light early;
    EXPECT_EQ(loose.luaUpload(&early), 0);  // no obj table yet
    // The tables live as long as the process: the level stays.
    static Level* scene = [] {
        Level* made = new Level;
        made->scriptInit(false);
        return made;
    }();
    // Static because its Lua entry is bound to these members and outlives the test; a local would
    // leave the entry pointing at a dead object.
    static Light lamp;
    // The name has to be set before the upload, since it becomes the key under obj.
    lamp.name = "lamp";
    lamp.pos = FloatVector3d(1, 2, 3);
    EXPECT_EQ(scene->luaUpload(&lamp), 1);
    EXPECT_EQ(eval("obj.lamp.name"), "lamp");
    EXPECT_EQ(eval("obj.lamp.intensity"), "1");
    EXPECT_EQ(eval("obj.lamp.shadowQuality"), "3");
    EXPECT_EQ(eval("obj.lamp.falloff.stop"), "100");
    EXPECT_EQ(eval("obj.lamp.pos.y"), "2");
    // The colour has three components and publishes no alpha, so Lua reads nil.
    EXPECT_EQ(eval("obj.lamp.color.a"), "nil");
    // The binding works both ways: these script writes change the C++ members, and the umbra set
    // in C++ below is read back by the script. The script's color.g is color.y.
    scripttest::host()->run("obj.lamp.color.g = 0.5; obj.lamp.cone = 30; obj.lamp.shadow = false");
    EXPECT_EQ(lamp.color.y, 0.5f);
    EXPECT_EQ(lamp.cone, 30);
    EXPECT_FALSE(lamp.shadow);
    lamp.umbra = 4;
    EXPECT_EQ(eval("obj.lamp.umbra"), "4");

    static NullObject pivot;
    pivot.name = "pivot";
    pivot.scale = FloatVector3d(2, 2, 2);
    EXPECT_EQ(scene->luaUpload(&pivot), 1);
    // Unlike a light, a null publishes no name field.
    EXPECT_EQ(eval("obj.pivot.name"), "nil");
    EXPECT_EQ(eval("obj.pivot.visible"), "true");
    EXPECT_EQ(eval("obj.pivot.scale.z"), "2");
    scripttest::host()->run("obj.pivot.rot.x = 45; obj.pivot.visible = false");
    EXPECT_EQ(pivot.rot.x, 45);
    EXPECT_FALSE(pivot.visible);

    // No test for the empty name: such an element is published as obj[""].
    static NullObject unnamed;
    EXPECT_EQ(scene->luaUpload(&unnamed), 1);
    EXPECT_EQ(eval("obj[''].visible"), "true");
}
