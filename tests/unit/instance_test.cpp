// Instances: linking to a mesh by name, the overrides applied around the
// copy's drawing, and the Lua entry with its method link.
#include <gtest/gtest.h>

#include "ObjectAddress.hpp"
#include "camera.hpp"
#include "instance.hpp"
#include "level.hpp"
#include "level_test_support.hpp"
#include "objects.hpp"
#include "script_test_support.hpp"

using scripttest::eval;

namespace {

// The current level with a mesh "cube" and a published instance "copy".
struct InstanceLevel : leveltest::CurrentLevel {
    Object mesh;
    Instance* instance = new Instance;

    // The table "obj" is made before luaUpload, since scripts reach the instance as obj.copy. The
    // mesh's scale is left at its default of 1. Clearing the console comes last, so the tests see
    // only their own messages.
    InstanceLevel() {
        mesh.name = "cube";
        mesh.pos = FloatVector3d(1, 2, 3);
        mesh.rot = FloatVector3d(10, 20, 30);
        scene.objectMap["cube"] = &mesh;
        instance->name = "copy";
        scene.instances.push_back(instance);
        scene.instanceMap["copy"] = instance;
        scene.luaObj = script()->add(String("obj"));
        scene.luaUpload(instance);
        scripttest::clearConsole();
    }
    // The removal test has already called luaRemove by the time this runs, so a second removal of
    // the same instance must do no harm.
    ~InstanceLevel() { scene.luaRemove(instance); }
};

// Exact comparison works because the values are small whole numbers that are copied, not computed.
void expectVector(const FloatVector3d& v, float x, float y, float z) {
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
    EXPECT_EQ(v.z, z);
}

}  // namespace

TEST(Instance, LinkToAMissingMeshChangesNothing) {
    InstanceLevel l;
    l.instance->link("sphere");
    EXPECT_EQ(scripttest::lastMessage(), "error, unable to link because object 'sphere' not found.");
    EXPECT_FALSE(l.instance->target);
    EXPECT_TRUE(l.instance->overrides.empty());

    // A linked instance keeps its target and overrides.
    l.instance->link("cube");
    // Serves as a mark: a link that succeeds makes new, disabled overrides, so the flag survives
    // only if the failed link left them alone.
    l.instance->overrides["pos"]->enabled = true;
    l.instance->link("");
    EXPECT_EQ(scripttest::lastMessage(), "error, unable to link because object '' not found.");
    ASSERT_TRUE(l.instance->target);
    EXPECT_TRUE(l.instance->overrides["pos"]->enabled);
}

TEST(Instance, OverridesReplaceOnlyWhileDrawnAndOnlyWhenEnabled) {
    InstanceLevel l;
    l.instance->link("cube");
    ASSERT_TRUE(l.instance->target);
    EXPECT_EQ(l.instance->target->type, OBJECT_MESH);
    EXPECT_EQ(l.instance->target->pointer, &l.mesh);
    // Linking is what creates the overrides. Before it the map is empty, so looking up a key there
    // would give a null pointer.
    ASSERT_EQ(l.instance->overrides.size(), 3u);
    for (const char* key : {"pos", "rot", "scale"}) {
        Override* o = l.instance->overrides[key];
        expectVector(o->value, 0, 0, 0);
        EXPECT_FALSE(o->enabled);
    }

    // Nothing enabled: pre and post change nothing.
    l.instance->pre();
    expectVector(l.mesh.pos, 1, 2, 3);
    l.instance->post();

    l.instance->overrides["pos"]->value = FloatVector3d(10, 0, 0);
    l.instance->overrides["pos"]->enabled = true;
    l.instance->overrides["scale"]->value = FloatVector3d(2, 2, 2);
    l.instance->overrides["scale"]->enabled = true;
    // The rotation gets a value but is not enabled, so the mesh must keep (10, 20, 30) while
    // drawn.
    l.instance->overrides["rot"]->value = FloatVector3d(5, 5, 5);
    // pre writes the enabled values into the shared mesh itself and post puts the old ones back.
    // The calls must come in pairs, or the mesh would stay at the copy's place.
    l.instance->pre();
    expectVector(l.mesh.pos, 10, 0, 0);
    expectVector(l.mesh.rot, 10, 20, 30);
    expectVector(l.mesh.scale, 2, 2, 2);
    l.instance->post();
    expectVector(l.mesh.pos, 1, 2, 3);
    expectVector(l.mesh.scale, 1, 1, 1);
}

TEST(Instance, LuaLinkPublishesTheOverrides) {
    InstanceLevel l;
    EXPECT_EQ(eval("obj.copy.name"), "copy");
    script()->run("obj.copy:link('cube')");
    ASSERT_TRUE(l.instance->target);
    // Fields of the Lua tables write straight to the C++ overrides. Setting a value does not
    // enable it; that takes the separate posOverride field.
    script()->run("obj.copy.pos.x = 7 obj.copy.posOverride = true obj.copy.scale.z = 3");
    EXPECT_EQ(l.instance->overrides["pos"]->value.x, 7);
    EXPECT_TRUE(l.instance->overrides["pos"]->enabled);
    EXPECT_EQ(l.instance->overrides["scale"]->value.z, 3);
    EXPECT_EQ(eval("obj.copy.rotOverride"), "false");

    // Linking again starts from fresh, disabled overrides; a table of the old
    // ones that a script kept reaches nothing.
    script()->run("kept = obj.copy.pos obj.copy:link('cube')");
    EXPECT_EQ(l.instance->overrides["pos"]->value.x, 0);
    EXPECT_FALSE(l.instance->overrides["pos"]->enabled);
    EXPECT_EQ(eval("obj.copy.pos.x"), "0");
    EXPECT_EQ(eval("obj.copy.posOverride"), "false");
    // The old table has lost its binding, so x reads as nil, and the write below only adds a plain
    // field to that table.
    EXPECT_EQ(eval("kept.x"), "nil");
    script()->run("kept.x = 5 kept = nil");
    EXPECT_EQ(l.instance->overrides["pos"]->value.x, 0);
    // The new table is bound: a write through it arrives.
    script()->run("obj.copy.pos.y = 4");
    EXPECT_EQ(l.instance->overrides["pos"]->value.y, 4);
}

TEST(Instance, LuaLinkArguments) {
    InstanceLevel l;
    script()->run("obj.copy:link()");
    EXPECT_EQ(scripttest::lastMessage(), "link error, bad args");
    scripttest::clearConsole();
    script()->run("obj.copy:link('cube', 'more')");
    EXPECT_EQ(scripttest::lastMessage(), "link error, bad args");
    // A mesh name that is no string is the empty name.
    script()->run("obj.copy:link(5)");
    EXPECT_EQ(scripttest::lastMessage(), "error, unable to link because object '' not found.");
    // A table that names no instance links nothing.
    scripttest::clearConsole();
    // Called with a dot, the function gets its first argument from the script instead of obj.copy.
    // No message is printed in these cases, unlike those above.
    script()->run("obj.copy.link({name = 'other'}, 'cube') obj.copy.link(1, 'cube')");
    EXPECT_FALSE(l.instance->target);
    EXPECT_TRUE(console()->messages.empty());
}

TEST(Instance, RemovalDropsTheEntryAndItsBindings) {
    InstanceLevel l;
    // Keeping the table in a global lets the test use it after obj.copy is gone.
    script()->run("obj.copy:link('cube') kept = obj.copy");
    l.scene.luaRemove(l.instance);
    EXPECT_EQ(eval("obj.copy"), "nil");
    EXPECT_EQ(eval("kept.posOverride"), "nil");
    script()->run("kept.pos.x = 3 kept.posOverride = true kept = nil");
    EXPECT_EQ(l.instance->overrides["pos"]->value.x, 0);
    EXPECT_FALSE(l.instance->overrides["pos"]->enabled);
    // Linking afterwards publishes nothing.
    l.instance->link("cube");
    // The link itself still works on the C++ side, but it must not bring the removed entry back.
    EXPECT_EQ(eval("obj.copy"), "nil");
}
