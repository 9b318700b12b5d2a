// The Lua table animation: one-mesh play and rewind with the static refusal,
// the all-nodes functions by animation name, the one-value family's argument
// rules, and the queries with their messages.
#include <gtest/gtest.h>

#include "animation.hpp"
#include "camera.hpp"
#include "ikchain.hpp"
#include "level.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "script_test_support.hpp"

using namespace scripttest;

namespace {

// Runs Lua snippets through the script host against a small scene, then compares the channel
// fields and console lines they leave behind. The fixture points the global level at its own scene
// and gives its nodes the same two channels, so expected numbers trace back to those starting
// frames: 5 and 3, with start frames 2 and 0. Within a test, state carries over from one snippet
// to the next, and console lines pile up until the console is cleared. The order of the calls is
// therefore part of what is being checked.
ObjectAnimation channel(const char* animationName, float frame = 0, float startFrame = 0) {
    ObjectAnimation c;
    c.channel = "pos.x";
    c.animationName = animationName;
    c.frame = frame;
    c.startFrame = startFrame;
    c.endFrame = 40;
    return c;
}

// A level with a mesh, a static mesh, a null and one node of each
// inverse-kinematics kind, each with a "default" and a "walk" channel.
struct AnimationTable : testing::Test {
    // Must stay the first member: the node pointers below are initialised in declaration order by
    // adding to this scene's lists.
    Level scene;
    // Read before the constructor body replaces the global, so the destructor can put the earlier
    // level back.
    Level* savedLevel = level;
    Object* walker = mesh("walker");
    Object* statue = mesh("statue");
    NullObject* pivot = node(scene.nulls);
    IkRoot* hip = node(scene.ikRoots);
    IkJoint* knee = node(scene.ikJoints);
    IkEffector* foot = node(scene.ikEffectors);

    AnimationTable() {
        // The fixture is built anew for each test, but the static makes the registration run once
        // per process; later tests see the stored result.
        static const bool registered = animation.scriptInit();
        EXPECT_TRUE(registered);
        level = &scene;
        statue->flags |= OBJECT_FLAG_STATIC;
        // Lookups by name go through these maps. The pivot is entered in no map, so a call can
        // reach it through the list of nulls but not by name.
        scene.ikRootMap["hip"] = hip;
        scene.ikJointMap["knee"] = knee;
        scene.ikEffectorMap["foot"] = foot;
        clearConsole();
    }
    // The body runs before the members are destroyed, so the global stops pointing at the scene
    // while the scene still exists.
    ~AnimationTable() override { level = savedLevel; }

    // Index 0 is "default" and index 1 is "walk", which the tests rely on. Frame 5 and start frame
    // 2 differ from each other and from 0, so keeping the frame, going to the start frame and
    // rewinding to 0 give three different results.
    template <class Node>
    Node* node(Array<Node*>& list) {
        Node* n = new Node;
        n->channels = {channel("default", 5, 2), channel("walk", 3)};
        list.push_back(n);
        return n;
    }
    Object* mesh(const char* name) {
        Object* m = node(scene.objects);
        m->name = name;
        scene.objectMap[name] = m;
        return m;
    }
    // Calls the check with the channels of the six nodes in turn; the name only labels a failure,
    // so that it tells which kind of node went wrong.
    template <class Check>
    void eachNode(Check check) {
        check(walker->channels, "walker");
        check(statue->channels, "statue");
        check(pivot->channels, "pivot");
        check(hip->channels, "hip");
        check(knee->channels, "knee");
        check(foot->channels, "foot");
    }
    // ASSERT_TRUE needs a void function, and on failure it returns from this helper alone: the
    // calling test is marked failed but carries on with its next line.
    static void run(const std::string& code) { ASSERT_TRUE(host()->run(code)) << code; }
};

TEST_F(AnimationTable, PlayAndRewindOneMesh) {
    run("animation.play('walker')");
    EXPECT_TRUE(walker->channels[0].playing);
    EXPECT_TRUE(walker->channels[1].playing);  // every animation of the mesh
    EXPECT_EQ(walker->channels[0].frame, 5);   // from its current frame
    EXPECT_FALSE(hip->channels[0].playing);

    run("animation.rewind('walker')");
    EXPECT_EQ(walker->channels[0].frame, 0);  // not the start frame
    EXPECT_TRUE(walker->channels[0].playing);
    EXPECT_TRUE(console()->messages.empty());

    // Both calls are refused with the same text, and the console folds equal lines into one with a
    // count, hence a single entry ending in [X2].
    run("animation.play('statue') animation.rewind('statue')");
    EXPECT_EQ(
        consoleLines(*console()),
        (std::vector<ConsoleLine>{{"error, object 'statue' is static, so animation cannot be displayed [X2]", true}}));
    EXPECT_FALSE(statue->channels[0].playing);
    EXPECT_EQ(statue->channels[0].frame, 5);

    clearConsole();
    // Four calls but two messages: a wrong number of arguments is reported, while a number as the
    // name or an unknown mesh passes in silence.
    run("animation.play() animation.rewind('a', 'b') animation.play(1) animation.play('nobody')");
    EXPECT_EQ(consoleLines(*console()), (std::vector<ConsoleLine>{{"Animation Play Error: bad arguments", true},
                                                                  {"Animation Restart Error: bad arguments", true}}));
    // Looking a name up by indexing the map would insert an empty entry for it; the count of 0
    // shows that the failed play left none.
    EXPECT_EQ(scene.objectMap.count("nobody"), 0u);
}

TEST_F(AnimationTable, AllNodesByAnimationName) {
    run("animation.playAll()");
    eachNode([](Array<ObjectAnimation>& c, const char* name) {
        EXPECT_TRUE(c[0].playing) << name;  // static meshes and nulls too
        EXPECT_EQ(c[0].frame, 2) << name;   // from the start frame
        EXPECT_FALSE(c[1].playing) << name;
    });
    run("animation.pauseAll(5)");  // a lone non-string: "default"
    eachNode([](Array<ObjectAnimation>& c, const char* name) {
        EXPECT_FALSE(c[0].playing) << name;
        EXPECT_EQ(c[0].frame, 2) << name;
    });
    // The start frame of "walk" is 0, so playing takes it from 3 to 0 and the rewind keeps it
    // there. "default" staying at 2 shows that the name limits both calls.
    run("animation.playAll('walk') animation.rewindAll('walk')");
    eachNode([](Array<ObjectAnimation>& c, const char* name) {
        EXPECT_TRUE(c[1].playing) << name;
        EXPECT_EQ(c[1].frame, 0) << name;
        EXPECT_EQ(c[0].frame, 2) << name;
    });
    EXPECT_TRUE(console()->messages.empty());

    // These functions take at most one argument, so two of whatever type give one message per
    // call.
    run("animation.playAll('a', 'b') animation.rewindAll(1, 2) animation.pauseAll(1, 2)");
    EXPECT_EQ(consoleLines(*console()), (std::vector<ConsoleLine>{{"Animation Play All Error: bad arguments", true},
                                                                  {"Animation Restart All Error: bad arguments", true},
                                                                  {"Animation Pause All Error: bad arguments", true}}));
}

TEST_F(AnimationTable, OneValueFamily) {
    // Set beforehand so that the later loopAll('walk', 1) has a true value to turn off.
    hip->channels[1].loop = true;
    struct Case {
        const char* call;
        float ObjectAnimation::*field;  // or null for loop
        int index;                      // 0 default, 1 walk
        float expected;
    } cases[] = {
        {"animation.fpsAll(12)", &ObjectAnimation::fps, 0, 12},
        {"animation.fpsAll('walk', 'x')", &ObjectAnimation::fps, 1, 0},  // applied as 0
        {"animation.fpsAll(true)", &ObjectAnimation::fps, 0, 12},        // nothing
        {"animation.blendAll(0.25)", &ObjectAnimation::weight, 0, 0.25f},
        {"animation.blendAll(7, 0.5)", &ObjectAnimation::weight, 0, 0.5f},  // a non-string name: "default"
        {"animation.frameAll('walk', 9)", &ObjectAnimation::frame, 1, 9},
        {"animation.frameAll('walk')", &ObjectAnimation::frame, 1, 9},  // a lone string: nothing
    };
    // The cases share one scene and build on each other: fpsAll(true) expects the 12 set by the
    // first case, and the last case expects the 9 set just before it. Reordering them breaks the
    // expectations.
    for (const Case& k : cases) {
        run(k.call);
        eachNode([&](Array<ObjectAnimation>& c, const char* name) {
            EXPECT_FLOAT_EQ(c[static_cast<size_t>(k.index)].*k.field, k.expected) << k.call << " " << name;
        });
    }
    run("animation.loopAll('walk', 1)");  // 1 is not a boolean: loop false
    EXPECT_FALSE(hip->channels[1].loop);
    // A lone boolean goes to "default"; "walk" is still false from the call before.
    run("animation.loopAll(true)");
    eachNode([](Array<ObjectAnimation>& c, const char* name) {
        EXPECT_TRUE(c[0].loop) << name;
        EXPECT_FALSE(c[1].loop) << name;
    });
    EXPECT_TRUE(console()->messages.empty());

    run("animation.fpsAll() animation.blendAll(1, 2, 3) animation.frameAll() animation.loopAll('a', true, 1)");
    EXPECT_EQ(consoleLines(*console()), (std::vector<ConsoleLine>{{"Animation Fps All Error: bad arguments", true},
                                                                  {"Animation Blend All Error: bad arguments", true},
                                                                  {"Animation Frame All Error: bad arguments", true},
                                                                  {"Animation Loop All Error: bad arguments", true}}));
}

TEST_F(AnimationTable, Queries) {
    foot->channels[1].loop = true;
    foot->channels[1].weight = 0.5f;
    foot->channels[1].endFrame = 12;
    knee->channels[0].playing = true;
    // With the playing flag off, the state depends on the frame: 2 at start frame 2 reads as
    // "stopped", while the walker's 5 with the same start frame reads as "paused".
    hip->channels[0].frame = 2;  // paused at its start frame
    struct Case {
        const char* expression;
        const char* value;
    } cases[] = {
        {"animation.loop('foot', 'walk')", "true"},
        {"animation.blend('foot', 'walk')", "0.5"},
        {"animation.frame('walker', 'default')", "5"},
        {"animation.startFrame('walker', 'default')", "2"},
        {"animation.endFrame('foot', 'walk')", "12"},
        {"animation.state('knee', 'default')", "playing"},
        {"animation.state('walker', 'default')", "paused"},
        {"animation.state('hip', 'default')", "stopped"},
        {"animation.state('knee', 'walk')", "paused"},  // frame 3, start 0
        {"animation.state('walker', 'run')", "nil"},    // no such animation: silence
        {"animation.state('walker')", "nil"},           // wrong count: silence
    };
    // Results are compared as text, so booleans, numbers and nil fit in one table.
    for (const Case& k : cases) EXPECT_EQ(eval(k.expression), k.value) << k.expression;
    // fps and pause do nothing.
    walker->channels[0].playing = true;
    EXPECT_EQ(eval("animation.fps('walker', 3)"), "nil");
    EXPECT_EQ(eval("animation.pause('walker')"), "nil");
    EXPECT_TRUE(walker->channels[0].playing);
    // Nothing in the fixture sets the rate, so 30 is the channel's own default, and the 3 passed
    // above was not stored.
    EXPECT_EQ(walker->channels[0].fps, 30);
    EXPECT_TRUE(console()->messages.empty());

    // A node that isn't found or an argument of the wrong type is reported, unlike the missing
    // animation above. The frame query shares the "state" wording, while loop uses the "anim"
    // wording.
    run("animation.state('pivot', 'default')");  // nulls are not searched
    run("animation.loop('pivot', 'default')");
    run("animation.frame(1, 'default')");
    run("animation.loop('foot', 2)");
    EXPECT_EQ(consoleLines(*console()), (std::vector<ConsoleLine>{{"state err, obj not found", true},
                                                                  {"anim obj not found", true},
                                                                  {"state argument error", true},
                                                                  {"anim argument error", true}}));
}

}  // namespace
