// The end of a load: constraint slots, chains and envelopes bound by name,
// the create calls, the current camera, texture names shared or made, the
// version-1 setting, and the progress screen's calls of loadProgress and its pace.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "Clock.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "ikchain.hpp"
#include "image_test_support.hpp"
#include "level.hpp"
#include "levelLoadProgressive.hpp"
#include "levelResolve.hpp"
#include "level_load_support.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "script_test_support.hpp"

using leveltest::Bytes;
using leveltest::File;
using leveltest::Head;
using leveltest::head;
using leveltest::Loading;
using leveltest::uploads;

namespace {

// Elements entered by name in a level, as a load leaves them; the level owns them.
template <class Element>
Element* put(Array<Element*>& list, Map<String, Element*>& map, const char* name) {
    Element* element = new Element;
    element->name = name;
    list.push_back(element);
    map[name] = element;
    return element;
}

// A mesh "skin" in the nonstatic list, with one vertex per key.
Object* skinMesh(Level& l, std::initializer_list<unsigned int> keys) {
    Object* mesh = put(l.objects, l.objectMap, "skin");
    l.nonstaticObjects.push_back(mesh);
    for (unsigned int key : keys) {
        mesh->addVertex();
        mesh->vertices.back().vertexKey = key;
    }
    mesh->setVertexCount(static_cast<int>(keys.size()));
    return mesh;
}

std::string mesh(const std::string& name, const std::string& script) {
    Head h = head(RECORD_MESH, name);
    h.material = 0;
    h.script = script;
    return leveltest::object(2, h);
}

}  // namespace

TEST(LevelResolve, ConstraintSlotsFindTheirTargetByKind) {
    scripttest::host();
    Level l;
    NullObject* pivot = put(l.nulls, l.nullMap, "pivot");
    Object* box = put(l.objects, l.objectMap, "box");
    struct Case {
        const char* name;
        int kind;
        int type;
        void* element;
    };
    const Case cases[] = {
        {"pivot", RECORD_NULL, OBJECT_NULL, pivot},
        {"box", RECORD_MESH, OBJECT_MESH, box},
        {"gone", RECORD_NULL, OBJECT_NULL, nullptr},
        {"pivot", RECORD_POINT_LIGHT, OBJECT_NAME_TAKEN, nullptr},
        {"pivot", RECORD_IK_EFFECTOR, OBJECT_IK_EFFECTOR, nullptr},
    };
    for (const Case& c : cases) {
        box->constraintSlots[1] = ConstraintSlot{c.name, c.kind};
        l.resolveConstraints();
        ASSERT_TRUE(box->constraintTargets[1]);
        EXPECT_EQ(box->constraintTargets[1]->type, c.type) << c.name << " " << c.kind;
        EXPECT_EQ(box->constraintTargets[1]->pointer, c.element) << c.name << " " << c.kind;
        EXPECT_FALSE(box->constraintTargets[0]);  // an empty slot keeps what it had
    }
    EXPECT_EQ(l.nullMap.size(), 1u);  // lookups add nothing
    EXPECT_EQ(l.ikEffectorMap.size(), 0u);
}

TEST(LevelResolve, ChainsAreBuiltFromTheirNames) {
    scripttest::host();
    Level l;
    IkRoot* root = put(l.ikRoots, l.ikRootMap, "root");
    root->jointNames = {String("a"), String("b"), String("c")};
    root->baseRot = FloatVector3d(0, 0, 10);
    IkJoint* a = put(l.ikJoints, l.ikJointMap, "a");
    IkJoint* c = put(l.ikJoints, l.ikJointMap, "c");
    a->rootName = "root";
    a->baseRot = FloatVector3d(0, 0, 30);
    c->baseRot = FloatVector3d(0, 0, 70);
    IkEffector* end = put(l.ikEffectors, l.ikEffectorMap, "end");
    end->rootName = "root";
    l.resolveChains();
    l.resolveChains();  // a second load into the level rebuilds the list
    EXPECT_EQ(root->joints, (Array<IkJoint*>{a, c}));
    EXPECT_EQ(a->root, root);
    EXPECT_EQ(c->root, nullptr);
    EXPECT_EQ(end->root, root);
    // About one axis the chain rotations are differences: 30 - 10, then 70 - 10 - 20.
    EXPECT_NEAR(a->chainRot.z, 20, 1e-3);
    EXPECT_NEAR(c->chainRot.z, 40, 1e-3);
    EXPECT_NEAR(c->chainRot.x, 0, 1e-3);
    EXPECT_EQ(l.ikJointMap.size(), 2u);
}

// Each joint's base rotation undoes the root's and every earlier joint's,
// the last one's first; rotations about different axes do not commute, so
// the order shows. A chain naming one joint many times resolves in one pass.
TEST(LevelResolve, ChainRotationsUndoTheJointsBeforeInOrder) {
    scripttest::host();
    Level l;
    IkRoot* root = put(l.ikRoots, l.ikRootMap, "root");
    root->baseRot = FloatVector3d(15, 0, 5);
    const FloatVector3d bases[] = {{30, 0, 0}, {0, 40, 0}, {10, 20, 30}, {0, 0, 50}};
    const char* names[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
        put(l.ikJoints, l.ikJointMap, names[i])->baseRot = bases[i];
        root->jointNames.push_back(names[i]);
    }
    l.resolveChains();
    for (size_t j = 0; j < 4; ++j) {
        Matrix4d4d m;
        m.loadIdentity();
        for (size_t k = j; k-- > 0;) {
            const FloatVector3d& c = root->joints[k]->chainRot;
            m.rotateX(-c.x);
            m.rotateY(-c.y);
            m.rotateZ(-c.z);
        }
        m.rotateX(-15);
        m.rotateZ(-5);
        m.rotateZ(bases[j].z);
        m.rotateY(bases[j].y);
        m.rotateX(bases[j].x);
        const FloatVector3d expected = m.getRotation(), got = root->joints[j]->chainRot;
        EXPECT_NEAR(got.x, expected.x, 1e-3) << j;
        EXPECT_NEAR(got.y, expected.y, 1e-3) << j;
        EXPECT_NEAR(got.z, expected.z, 1e-3) << j;
    }

    IkRoot* rope = put(l.ikRoots, l.ikRootMap, "rope");
    rope->jointNames = Array<String>(100000, String("a"));
    l.resolveChains();
    EXPECT_EQ(rope->joints.size(), 100000u);
}

TEST(LevelResolve, EnvelopesGiveEveryVertexOneWeightPerEnvelope) {
    scripttest::host();
    Level l;
    Object* skin = skinMesh(l, {7, 8, 9, 7});
    Object* glass = put(l.objects, l.objectMap, "glass");
    l.transparentObjects.push_back(glass);
    NullObject* bone = put(l.nulls, l.nullMap, "bone");
    ObjectEnvelope first, second;
    first.targetName = "bone";
    first.targetKind = RECORD_NULL;
    first.vertexKeys = {8, 8};
    first.weights = {20, 50};  // the later pair wins
    second.targetName = "missing";
    second.targetKind = RECORD_MESH;
    second.vertexKeys = {7, 8};
    second.weights = {100, 300};  // not normalised
    skin->envelopes = {first, second};
    glass->envelopes = {first};
    glass->addVertex();
    glass->setVertexCount(1);
    l.resolveEnvelopes();

    const float expected[4][2] = {{0, 1}, {0.5f, 3}, {0, 0}, {0, 1}};
    for (int v = 0; v < 4; ++v) {
        ASSERT_NE(skin->vertices[v].weights, nullptr);
        for (int j = 0; j < 2; ++j) EXPECT_FLOAT_EQ(skin->vertices[v].weights[j], expected[v][j]) << v << " " << j;
    }
    ASSERT_TRUE(skin->envelopes[0].target);
    EXPECT_EQ(skin->envelopes[0].target->pointer, bone);
    EXPECT_EQ(skin->envelopes[1].target->type, OBJECT_MESH);
    EXPECT_EQ(skin->envelopes[1].target->pointer, nullptr);
    // Meshes outside the nonstatic list keep unresolved envelopes and no weights.
    EXPECT_FALSE(glass->envelopes[0].target);
    EXPECT_EQ(glass->vertices[0].weights, nullptr);
}

// Weights and resolved targets have one owner each: copies of the envelopes
// and slots that hold targets free nothing twice, and a second resolution
// leaves no world copy of a vertex pointing at the weights it replaced.
TEST(LevelResolve, CopiesOfWeightsAndTargetsOutliveNothing) {
    scripttest::host();
    Level l;
    Object* skin = skinMesh(l, {3});
    NullObject* bone = put(l.nulls, l.nullMap, "bone");
    ObjectEnvelope envelope;
    envelope.targetName = "bone";
    envelope.targetKind = RECORD_NULL;
    envelope.vertexKeys = {3};
    envelope.weights = {40};
    skin->envelopes = {envelope};
    skin->constraintSlots[0] = ConstraintSlot{"bone", RECORD_NULL};
    l.resolveEnvelopes();
    l.resolveConstraints();
    EXPECT_FLOAT_EQ(skin->getVertex(0).weights[0], 0.4f);  // the world copy shares the row

    Object* copy = put(l.objects, l.objectMap, "copy");
    copy->envelopes = skin->envelopes;
    copy->constraintTargets[0] = skin->constraintTargets[0];
    ASSERT_TRUE(copy->envelopes[0].target);
    EXPECT_EQ(copy->envelopes[0].target->pointer, bone);
    EXPECT_EQ(copy->constraintTargets[0]->pointer, bone);

    skin->envelopes[0].weights = {80};
    l.resolveEnvelopes();
    EXPECT_FLOAT_EQ(skin->vertices[0].weights[0], 0.8f);
    EXPECT_FLOAT_EQ(skin->getVertex(0).weights[0], 0.8f);
    // Both meshes go with the level.
}

TEST(LevelResolve, CreateCallsNameGlobalFunctionsOnly) {
    Loading l;
    ASSERT_TRUE(scripttest::host()->run(
        "created = {} function made(what) created[#created + 1] = what end hooks = {made = made}"));
    File file;
    file.materialRecord(leveltest::material("m", {}));
    file.objectRecord(mesh("a", "made")).objectRecord(mesh("b", "")).objectRecord(mesh("c", "made"));
    file.objectRecord(mesh("d", "created = nil --")).objectRecord(mesh("e", "missing"));
    // A dotted name reaches a field of a global table.
    file.objectRecord(mesh("f", "hooks.made")).objectRecord(mesh("g", "created = nil; hooks.made"));
    ASSERT_TRUE(l.load(file));
    EXPECT_EQ(scripttest::eval("#created .. created[1]"), "3create");
    // A name is never run as Lua source.
    EXPECT_EQ(scripttest::eval("type(created)"), "table");
    const auto lines = scripttest::consoleLines(*console());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "attempt to call global 'created = nil --' (a nil value)");
    EXPECT_EQ(lines[1].text, "attempt to call global 'missing' (a nil value)");
    EXPECT_EQ(lines[2].text, "attempt to call global 'created = nil; hooks.made' (a nil value)");
    // A second load calls the functions of every mesh again.
    ASSERT_TRUE(l.load(file, "again.kxl"));
    EXPECT_EQ(scripttest::eval("#created"), "9");
}

// The end of a load binds again what the level's earlier elements name, as the whole level's
// resolution would: a slot finds a target that a later load brings; a removed element is passed
// over.
TEST(LevelResolve, LaterLoadsBindWhatEarlierElementsName) {
    Loading l;
    ASSERT_TRUE(scripttest::host()->run("created = {} function made(what) created[#created + 1] = what end"));
    Head follower = head(RECORD_NULL, "follower");
    follower.slots[1] = "leader";
    File first;
    first.materialRecord(leveltest::material("m", {}));
    first.objectRecord(leveltest::object(2, follower)).objectRecord(mesh("a", "made")).objectRecord(mesh("b", ""));
    ASSERT_TRUE(l.load(first));
    NullObject* waiting = l.scene.nullMap.valueOr("follower", nullptr);
    ASSERT_TRUE(waiting && waiting->constraintTargets[1]);
    EXPECT_EQ(waiting->constraintTargets[1]->pointer, nullptr);

    ASSERT_TRUE(l.load(File().objectRecord(leveltest::object(2, head(RECORD_NULL, "leader"))), "leader.kxl"));
    EXPECT_EQ(waiting->constraintTargets[1]->pointer, l.scene.nullMap.valueOr("leader", nullptr));
    EXPECT_EQ(scripttest::eval("#created"), "2");

    ASSERT_TRUE(l.scene.remove("a"));
    ASSERT_TRUE(l.load(File(), "empty.kxl"));
    EXPECT_EQ(scripttest::eval("#created"), "2");
    EXPECT_EQ(l.scene.namingElements.size(), 1u);  // the follower; the removed mesh's entry went
}

TEST(LevelResolve, EndPhaseNamesTexturesAndTakesTheFirstCamera) {
    Loading l;
    Camera* first = put(l.scene.cameras, l.scene.cameraMap, "first");
    put(l.scene.cameras, l.scene.cameraMap, "second");
    const std::string image = scripttest::resources() + "end.bmp";
    {
        std::vector<unsigned char> pixels(16 * 16 * 3, 1);
        Path path;
        path.setAbsolute(image);
        ASSERT_TRUE(saveImage(path, imagetest::record(pixels, 16, 16, 3)));
    }
    File file;
    file.texture(leveltest::imageFile(image, "")).texture(leveltest::storedImage(2, 2, 3));
    file.texture(leveltest::imageFile(image, ""));
    ASSERT_TRUE(l.load(file));
    EXPECT_EQ(l.scene.camera, first);
    // The third names the first texture's file: it takes that texture's name.
    EXPECT_EQ(uploads().count, 2);
    EXPECT_EQ(l.scene.textures[0].glName(), 100u);
    EXPECT_EQ(l.scene.textures[1].glName(), 101u);
    EXPECT_EQ(l.scene.textures[2].glName(), 100u);
    EXPECT_FALSE(l.scene.textures[0].holdsPixels());
    // A file of the next load takes the name of the earlier load's texture.
    ASSERT_TRUE(l.load(File().texture(leveltest::imageFile(image, "")), "next.kxl"));
    EXPECT_EQ(uploads().count, 2);
    EXPECT_EQ(l.scene.textures[3].glName(), 100u);

    Loading failing;
    uploads().succeed = false;
    EXPECT_FALSE(failing.load(File().texture(leveltest::storedImage(2, 2, 3))));
    EXPECT_FALSE(currentlyLoading);
}

TEST(LevelResolve, VersionOneFilesTurnTheSceneGraphOff) {
    for (int version : {2, 1}) {
        Loading l;
        l.settings.sceneGraph = true;
        ASSERT_TRUE(l.load(File(version)));
        EXPECT_EQ(l.settings.sceneGraph, version == 2);
    }
}

TEST(LevelResolve, EveryFifthStepCallsLoadProgressAcrossLoads) {
    Loading l;
    l.settings.loadProgressive = true;
    loadProgress.currentSkip = 0;
    ASSERT_TRUE(scripttest::host()->run("seen = {} function loadProgress(f) seen[#seen + 1] = f end"));
    File file;
    file.texture(leveltest::storedImage(2, 2, 3)).texture(leveltest::storedImage(2, 2, 3));
    file.materialRecord(leveltest::material("m", {0}));
    file.objectRecord(mesh("a", "")).objectRecord(mesh("b", "")).objectRecord(leveltest::object(2, head(3, "n")));
    // Nine steps of eleven expected: the fifth shows. The next load's first step is the
    // tenth of the count, and its sixth the fifteenth.
    ASSERT_TRUE(l.load(file));
    ASSERT_TRUE(l.load(file, "again.kxl"));
    EXPECT_EQ(scripttest::eval("#seen"), "3");
    EXPECT_EQ(scripttest::eval("seen[1]"), "0.454545");
    EXPECT_EQ(scripttest::eval("seen[2]"), "0.0909091");
    EXPECT_EQ(scripttest::eval("seen[3]"), "0.545455");

    // Off: steps are counted, nothing is called.
    l.settings.loadProgressive = false;
    ASSERT_TRUE(l.load(file, "third.kxl"));
    EXPECT_EQ(scripttest::eval("#seen"), "3");
    // A value that is not a function is left alone.
    l.settings.loadProgressive = true;
    ASSERT_TRUE(scripttest::host()->run("loadProgress = 5"));
    scripttest::clearConsole();
    ASSERT_TRUE(l.load(file, "fourth.kxl"));
    EXPECT_TRUE(console()->messages.empty());
    // An error in the hook reaches the console, and the load goes on.
    ASSERT_TRUE(scripttest::host()->run("function loadProgress(f) error('no bar to draw') end"));
    ASSERT_TRUE(l.load(file, "fifth.kxl"));
    EXPECT_NE(scripttest::lastMessage().find("no bar to draw"), std::string::npos);
    ASSERT_TRUE(scripttest::host()->run("loadProgress = nil"));
}

namespace pace {
uint64_t clock = 0;
int cleared = 0, shown = 0;
}  // namespace pace

TEST(LevelResolve, TheProgressScreenIsShownAtMostTwentyTimesASecondWhileEveryFifthStepCallsLoadProgress) {
    Loading l;
    l.settings.loadProgressive = true;
    pace::cleared = pace::shown = 0;
    setMicrosecondSource([] { return pace::clock; });
    levelLoadGraphics.clearScreen = [] { ++pace::cleared; };
    levelLoadGraphics.showScreen = [] { ++pace::shown; };
    const LoadProgress saved = loadProgress;
    loadProgress = LoadProgress();
    loadProgress.totalPackets = 100;
    ASSERT_TRUE(scripttest::host()->run("seen = 0 function loadProgress(f) seen = seen + 1 end"));
    // Five steps at each clock reading; the screens shown by then, each cleared first.
    const struct {
        uint64_t at;
        int shown;
    } rounds[] = {{7000000, 1}, {7000000, 1}, {7049999, 1}, {7050000, 2}, {7060000, 2}, {7500000, 3}};
    for (const auto& round : rounds) {
        pace::clock = round.at;
        for (int step = 0; step < 5; ++step) updateProgressBar();
        EXPECT_EQ(pace::shown, round.shown) << "at " << round.at;
        EXPECT_EQ(pace::cleared, pace::shown) << "at " << round.at;
    }
    EXPECT_EQ(scripttest::eval("seen"), "6");
    ASSERT_TRUE(scripttest::host()->run("loadProgress = nil"));
    loadProgress = saved;
    setMicrosecondSource(nullptr);
}
