// Adding, renaming, copying and removing a level's elements: type words and
// codes, the name tests, list and node placement, and what a removal clears.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "camera.hpp"
#include "ikchain.hpp"
#include "instance.hpp"
#include "leaks.hpp"
#include "level.hpp"
#include "level_test_support.hpp"
#include "light.hpp"
#include "material.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "script_test_support.hpp"

namespace {

using leveltest::CurrentLevel;

// One level with its Lua tables, shared by the tests that run scripts on it, current while
// a test runs.
struct ScriptedLevel {
    Level* scene = [] {
        static Level* made = [] {
            scripttest::host();
            Level* l = new Level;
            l->scriptInit(false);
            return l;
        }();
        return made;
    }();
    Level* saved = level;
    ScriptedLevel() { level = scene; }
    ~ScriptedLevel() { level = saved; }
};

}  // namespace

TEST(LevelAdd, TypeWordsGiveTheirKindAndCode) {
    CurrentLevel c;
    Level& l = c.scene;
    struct Case {
        const char* type;
        int code;
        size_t (*count)(Level&);
    };
    const Case cases[] = {
        {"object", OBJECT_MESH, [](Level& l) { return l.objects.size(); }},
        {"PolyMesh", OBJECT_MESH, [](Level& l) { return l.nonstaticObjects.size(); }},
        {"Camera", OBJECT_CAMERA, [](Level& l) { return l.cameras.size(); }},
        {"panel", OBJECT_PANEL, [](Level& l) { return l.panels.size(); }},
        {"Thumbnails", OBJECT_THUMBNAILS, [](Level& l) { return l.thumbnails.size(); }},
        {"videopanel", OBJECT_VIDEO_PANEL, [](Level& l) { return l.videoPanels.size(); }},
        {"TextPanel", OBJECT_TEXT_PANEL, [](Level& l) { return l.textPanels.size(); }},
        {"SpotLight", OBJECT_LIGHT, [](Level& l) { return l.lights.size(); }},
        {"Point Light", OBJECT_LIGHT, [](Level& l) { return l.lights.size(); }},
        {"hair", OBJECT_HAIR, [](Level& l) { return l.hair.size(); }},
        {"Material", OBJECT_MATERIAL, [](Level& l) { return l.materials.size(); }},
        {"particles", OBJECT_PARTICLE, [](Level& l) { return l.particles.size(); }},
        {"Particle2d", OBJECT_PARTICLE_2D, [](Level& l) { return l.particles2d.size(); }},
        {"null", OBJECT_NULL, [](Level& l) { return l.nulls.size(); }},
    };
    int made = 0;
    for (const Case& k : cases) {
        const String name = "e" + String(made++);
        const size_t before = k.count(l);
        ObjectAddress a = l.add(name, k.type);
        EXPECT_EQ(a.type, k.code) << k.type;
        EXPECT_NE(a.pointer, nullptr) << k.type;
        EXPECT_EQ(k.count(l), before + 1) << k.type;
    }
    for (const char* unknown : {"pointLight", "Null", "MESH", "particle 2d", ""}) {
        scripttest::clearConsole();
        ObjectAddress a = l.add("u", unknown);
        EXPECT_EQ(a.type, OBJECT_UNKNOWN_KIND) << unknown;
        EXPECT_EQ(a.pointer, nullptr);
        EXPECT_EQ(scripttest::lastMessage(), "level.add error: unknown type '" + String(unknown) + "'");
    }
    EXPECT_TRUE(l.lights[0]->spot);
    EXPECT_FALSE(l.lights[1]->spot);
}

TEST(LevelAdd, MeshesShareTheDefaultMaterialAndHangUnderTheRoot) {
    CurrentLevel c;
    Level& l = c.scene;
    const int objectsBefore = leaks[LeakSite::levelObjects];
    Object* a = static_cast<Object*>(l.add("a", "mesh").pointer);
    Object* b = static_cast<Object*>(l.add("b", "mesh").pointer);
    EXPECT_EQ(leaks[LeakSite::levelObjects], objectsBefore + 2);
    ASSERT_EQ(l.materials.size(), 1u);
    EXPECT_EQ(l.materials[0]->name, "default");
    EXPECT_EQ(l.materials[0]->diffuse.w, 1);
    EXPECT_EQ(l.materials[0]->uvLayers[0].scale, FloatVector2d(6, 1));
    EXPECT_TRUE(l.materials[0]->uploaded);
    EXPECT_EQ(l.materialPositions()["default"], 0);
    EXPECT_EQ(a->material, 0);
    EXPECT_EQ(b->material, 0);
    ASSERT_EQ(l.sceneGraph.root.children.size(), 2u);
    EXPECT_EQ(a->node->parent, &l.sceneGraph.root);
    EXPECT_EQ(a->node->address.type, OBJECT_MESH);

    Light* light = static_cast<Light*>(l.add("sun", "spotlight").pointer);
    EXPECT_EQ(light->node->address.pointer, light);
    NullObject* null = static_cast<NullObject*>(l.add("pivot", "null").pointer);
    EXPECT_EQ(null->node, nullptr);
}

TEST(LevelAdd, TheNameTestBlocksSomeKindsOnly) {
    CurrentLevel c;
    Level& l = c.scene;
    l.add("m", "mesh");
    scripttest::clearConsole();
    EXPECT_EQ(l.add("m", "null").type, OBJECT_NAME_TAKEN);
    EXPECT_EQ(scripttest::lastMessage(), "add error: an object named 'm' already exists!");
    // A material may share a name with an element, and the other way round.
    EXPECT_EQ(l.add("m", "material").type, OBJECT_MATERIAL);
    EXPECT_EQ(l.add("default", "mesh").type, OBJECT_MESH);
    EXPECT_EQ(l.add("m", "Material").type, OBJECT_NAME_TAKEN);
    EXPECT_EQ(scripttest::lastMessage(), "add error: a material named 'm' already exists!");
    // Nulls do not block their name: the second takes the map entry.
    NullObject* first = static_cast<NullObject*>(l.add("n", "null").pointer);
    NullObject* second = static_cast<NullObject*>(l.add("n", "null").pointer);
    EXPECT_NE(first, second);
    EXPECT_EQ(l.nullMap["n"], second);
    EXPECT_EQ(l.nulls.size(), 2u);
    EXPECT_EQ(l.add("p", "panel").type, OBJECT_PANEL);
    EXPECT_EQ(l.add("p", "mesh").type, OBJECT_NAME_TAKEN);
}

TEST(LevelAdd, RenameAndCopyMeshesOnly) {
    CurrentLevel c;
    Level& l = c.scene;
    Object* a = static_cast<Object*>(l.add("a", "mesh").pointer);
    Object* b = static_cast<Object*>(l.add("b", "mesh").pointer);
    l.add("lamp", "pointlight");
    EXPECT_FALSE(l.rename("lamp", "x"));
    // A name another element holds is refused: neither element changes, and both can still be deleted.
    for (const char* taken : {"b", "lamp"}) {
        scripttest::clearConsole();
        EXPECT_FALSE(l.rename("a", taken)) << taken;
        EXPECT_EQ(scripttest::lastMessage(), String("rename error: an object named '") + taken + "' already exists!");
        EXPECT_EQ(a->name, "a");
        EXPECT_EQ(l.objectMap["a"], a);
        EXPECT_EQ(l.objectMap["b"], b);
    }
    EXPECT_TRUE(l.rename("a", "a"));  // its own name
    EXPECT_TRUE(l.rename("b", "gone"));
    EXPECT_TRUE(l.remove("gone"));
    EXPECT_TRUE(l.rename("a", "b"));
    EXPECT_EQ(a->name, "b");
    EXPECT_EQ(l.objectMap["b"], a);
    EXPECT_EQ(l.objectMap.count("a"), 0u);
    EXPECT_EQ(l.objects.size(), 1u);

    a->addVertex();
    a->setVertexCount(1);
    a->pos = FloatVector3d(1, 2, 3);
    scripttest::clearConsole();
    EXPECT_FALSE(l.copy("none", "c"));
    EXPECT_EQ(scripttest::lastMessage(), "copy error, source object not found");
    EXPECT_TRUE(l.copy("b", "c"));
    Object* copied = l.objectMap["c"];
    EXPECT_EQ(copied->pos, FloatVector3d(1, 2, 3));
    EXPECT_EQ(copied->vertices.size(), 1u);
    EXPECT_FALSE(l.copy("b", "lamp"));  // the name is a light's
    EXPECT_FALSE(l.copy("c", "c"));     // a taken name, its own too: nothing changes
    EXPECT_EQ(copied->vertices.size(), 1u);
}

// A removal asked for while a level file is read or while the engine works on the level is
// refused with a line naming the element; the element stays.
TEST(LevelAdd, RefusedRemovalNamesTheElement) {
    CurrentLevel c;
    Level& l = c.scene;
    l.add("a long mesh name past the short-text room", "mesh");
    const String name = "'a long mesh name past the short-text room' can not be removed while ";
    l.fileReads = 1;
    scripttest::clearConsole();
    EXPECT_FALSE(l.remove("a long mesh name past the short-text room"));
    EXPECT_EQ(scripttest::lastMessage(), "object " + name + "a level file is read into its level");
    l.fileReads = 0;
    {
        const EngineWork working;
        EXPECT_TRUE(l.refusesRemoval("texture", "a long mesh name past the short-text room"));
        EXPECT_EQ(scripttest::lastMessage(),
                  "texture " + name + "the engine adds or removes an element or changes levels");
    }
    EXPECT_EQ(l.objects.size(), 1u);
    EXPECT_TRUE(l.remove("a long mesh name past the short-text room"));
}

// However a mesh came to its material (made with the level's first one, given
// it by name, copied from a mesh that has it), the material counts it: its
// alpha takes every such mesh to the transparent pass, and a mesh leaving it
// takes away only its own count.
TEST(LevelAdd, EveryMeshOfAMaterialCountsAsItsUser) {
    CurrentLevel c;
    Level& l = c.scene;
    l.add("glass", "material");
    l.add("stone", "material");
    Material* glass = l.materials[0];
    Material* stone = l.materials[1];
    auto mesh = [&](const char* name) { return static_cast<Object*>(l.add(name, "mesh").pointer); };
    // The level's update: its materials, then its meshes.
    auto frame = [&] {
        for (Material* material : l.materials) material->update();
        for (Object* each : Array<Object*>(l.nonstaticObjects)) each->update();
    };
    Object* named = mesh("named");
    EXPECT_TRUE(l.applyMaterial("named", "glass"));
    Object* plain = mesh("plain");
    frame();
    EXPECT_TRUE(l.copy("named", "copied"));
    Object* copied = l.objectMap.valueOr(String("copied"), nullptr);
    Object* leaving = mesh("leaving");
    frame();
    EXPECT_TRUE(l.applyMaterial("leaving", "stone"));
    frame();
    EXPECT_EQ(glass->userCount, 3);
    EXPECT_EQ(stone->userCount, 1);

    glass->diffuse.w = 0.5f;
    frame();
    for (Object* user : {named, plain, copied}) EXPECT_TRUE(l.transparentObjects.contains(user)) << user->name;
    EXPECT_FALSE(l.transparentObjects.contains(leaving));
    EXPECT_TRUE(l.remove("copied"));
    EXPECT_EQ(glass->userCount, 2);
}

// A mesh stands in the users list of its material and, until its next update, of the one it
// showed before; each mesh counts its entries, and a removal looks for them elsewhere only while
// the count says some are left. After every step the counts match the lists, and the removed
// meshes stand in none of them.
TEST(LevelAdd, RemovedMeshesLeaveEveryUsersList) {
    CurrentLevel c;
    Level& l = c.scene;
    for (const char* name : {"a", "b", "c"}) l.add(name, "material");
    auto frame = [&] {
        for (Object* each : Array<Object*>(l.nonstaticObjects)) each->update();
    };
    auto entries = [&](const Object* mesh) {
        int count = 0;
        for (const Material* material : l.materials)
            count += static_cast<int>(std::count(material->users.begin(), material->users.end(), mesh));
        return count;
    };
    auto countsMatch = [&](const char* step) {
        for (const Object* mesh : l.objects) EXPECT_EQ(mesh->userEntries, entries(mesh)) << step << " " << mesh->name;
    };
    auto mesh = [&](const char* name) { return static_cast<Object*>(l.add(name, "mesh").pointer); };

    Object* fresh = mesh("fresh");  // the first material's, never updated
    Object* moved = mesh("moved");  // given another material before its first update
    Object* shown = mesh("shown");  // updated, then given another material
    Object* twice = mesh("twice");  // given two materials between updates
    Object* stray = mesh("stray");  // also listed by a material it does not use
    EXPECT_TRUE(l.applyMaterial("moved", "b"));
    frame();
    countsMatch("first update");
    EXPECT_TRUE(l.applyMaterial("shown", "c"));
    EXPECT_TRUE(l.applyMaterial("twice", "b"));
    EXPECT_TRUE(l.applyMaterial("twice", "c"));
    EXPECT_TRUE(l.copy("shown", "copied"));
    l.materials[1]->listUser(stray);
    countsMatch("materials given");
    frame();
    countsMatch("second update");
    EXPECT_TRUE(l.applyMaterial("shown", "a"));
    countsMatch("shown again");

    const std::vector<const Object*> removed = {fresh, moved, shown, twice, stray, l.objectMap["copied"]};
    for (const char* name : {"shown", "stray", "fresh", "copied", "twice", "moved"}) {
        EXPECT_TRUE(l.remove(name)) << name;
        countsMatch(name);
    }
    for (const Material* material : l.materials) {
        for (const Object* gone : removed) EXPECT_FALSE(material->users.contains(gone)) << material->name;
        EXPECT_EQ(material->userCount, 0) << material->name;
    }
}

// Deleting a material moves the later ones down a place; their names are brought up to date
// only when next asked for. Deletes from the front, the back and the middle, with materials
// added and given between them: every name finds its material, and every mesh keeps the one it
// was given.
TEST(LevelAdd, MaterialsDeletedInAnyOrderKeepTheOthersFoundByName) {
    CurrentLevel c;
    Level& l = c.scene;
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i) names.push_back("m" + std::to_string(i));
    for (const std::string& name : names) l.add(String(name), "material");
    std::map<std::string, std::string> given;  // mesh name to material name
    auto give = [&](const std::string& mesh, const std::string& material) {
        if (!l.objectMap.count(String(mesh))) l.add(String(mesh), "mesh");
        ASSERT_TRUE(l.applyMaterial(String(mesh), String(material))) << mesh << " " << material;
        given[mesh] = material;
    };
    auto drop = [&](const std::string& material) {
        for (auto& [mesh, name] : given)
            if (name == material) give(mesh, "m1");  // m1 stays to the end
        EXPECT_TRUE(::material.deleteMaterial(String(material))) << material;
    };
    auto consistent = [&](const std::string& step) {
        const Map<String, int>& positions = l.materialPositions();
        EXPECT_EQ(positions.size(), l.materials.size()) << step;
        for (size_t i = 0; i < l.materials.size(); ++i) {
            auto found = positions.find(l.materials[i]->name);
            ASSERT_NE(found, positions.end()) << step << " " << l.materials[i]->name;
            EXPECT_EQ(found->second, static_cast<int>(i)) << step << " " << l.materials[i]->name;
        }
        for (const auto& [mesh, name] : given)
            EXPECT_EQ(std::string(l.materials[l.objectMap[String(mesh)]->material]->name), name) << step << " " << mesh;
    };
    give("a", "m7");
    give("b", "m3");
    give("c", "m5");
    drop("m0");  // the front: every later position moves, none asked for yet
    drop("m7");  // the back
    drop("m4");  // the middle
    consistent("three deletes");
    l.add("m8", "material");
    give("d", "m8");
    drop("m2");
    give("a", "m6");
    drop("m3");
    drop("m8");
    give("e", "m5");
    consistent("adds and gives between deletes");
    for (const char* name : {"m5", "m6"}) drop(name);
    consistent("all but one");
}

TEST(LevelAdd, RemovalClearsEveryReference) {
    CurrentLevel c;
    Level& l = c.scene;
    Object* doomed = static_cast<Object*>(l.add("doomed", "mesh").pointer);
    Object* other = static_cast<Object*>(l.add("other", "mesh").pointer);
    Material* material = l.materials[0];
    l.staticObjects.pushBack(doomed);
    l.collideObjects.pushBack(doomed);
    l.transparentObjects.pushBack(doomed);
    l.water = doomed;
    l.sceneGraph.enterName("doomed", doomed->node);
    other->constraintTargets[0] = ObjectAddress(OBJECT_MESH, doomed);
    NullObject* follower = static_cast<NullObject*>(l.add("follower", "null").pointer);
    follower->constraintTargets[1] = ObjectAddress(OBJECT_MESH, doomed);
    ObjectEnvelope bone;
    bone.target = ObjectAddress(OBJECT_MESH, doomed);
    other->envelopes.pushBack(bone);
    other->renderListBuilt = true;
    const int objectsBefore = leaks[LeakSite::levelObjects];

    EXPECT_TRUE(l.remove("doomed"));
    EXPECT_EQ(leaks[LeakSite::levelObjects], objectsBefore - 1);
    EXPECT_EQ(l.objectMap.count("doomed"), 0u);
    EXPECT_EQ(l.objects.size(), 1u);
    EXPECT_TRUE(l.staticObjects.empty() && l.collideObjects.empty() && l.transparentObjects.empty());
    EXPECT_EQ(l.nonstaticObjects.size(), 1u);
    EXPECT_EQ(l.water, nullptr);
    ASSERT_EQ(material->users.size(), 1u);
    EXPECT_EQ(material->users[0], other);
    EXPECT_EQ(material->userCount, 1);
    EXPECT_EQ(l.sceneGraph.nodeNames.count("doomed"), 0u);
    EXPECT_EQ(l.sceneGraph.root.children.size(), 1u);
    EXPECT_FALSE(other->constraintTargets[0]);
    EXPECT_FALSE(follower->constraintTargets[1]);
    EXPECT_FALSE(other->envelopes[0].target);
    // It stood in the static list: the scene pass rebuilds the lists before it
    // draws the level next.
    EXPECT_TRUE(l.staticGeometryChanged);
    other->envelopes.clear();

    l.add("sun", "pointlight");
    l.add("smoke", "particle");
    l.add("pane", "panel");
    const int lightsBefore = leaks[LeakSite::levelLights];
    const int panelsBefore = leaks[LeakSite::levelPanels];
    for (const char* name : {"sun", "smoke", "follower", "pane"}) EXPECT_TRUE(l.remove(name)) << name;
    EXPECT_TRUE(l.lights.empty() && l.particles.empty() && l.nulls.empty() && l.panels.empty());
    EXPECT_EQ(leaks[LeakSite::levelLights], lightsBefore - 1);
    EXPECT_EQ(leaks[LeakSite::levelPanels], panelsBefore - 1);

    l.add("eye", "camera");
    l.add("label", "textpanel");
    scripttest::clearConsole();
    for (const char* name : {"eye", "label", "default", "nothing"}) {
        EXPECT_FALSE(l.remove(name)) << name;
        EXPECT_EQ(scripttest::lastMessage(), "delete error: object '" + String(name) + "' not found");
    }
}

// The constraint slots and skin bones that hold an element are found through the chain of the
// addresses held on it, which copies (a bone list that grows) and reassignments keep: a removal
// clears every slot and bone on the removed element and none on another.
TEST(LevelAdd, RemovalClearsTheHoldersOfThatElementOnly) {
    CurrentLevel c;
    Level& l = c.scene;
    NullObject* targets[2];
    for (int t = 0; t < 2; ++t) targets[t] = static_cast<NullObject*>(l.add(String("t") + t, "null").pointer);
    Object* skin = static_cast<Object*>(l.add("skin", "mesh").pointer);
    NullObject* follower = static_cast<NullObject*>(l.add("follower", "null").pointer);
    IkRoot root;
    auto address = [&](int t) { return ObjectAddress(OBJECT_NULL, targets[t]); };
    // Bones on both targets in turn; the list reallocates as it grows.
    for (int b = 0; b < 9; ++b) {
        ObjectEnvelope bone;
        bone.target = address(b % 2);
        skin->envelopes.pushBack(bone);
    }
    skin->constraintTargets[0] = address(0);
    skin->constraintTargets[1] = address(1);
    skin->constraintTargets[2] = address(1);
    skin->constraintTargets[2] = address(0);  // held anew on the other target
    follower->constraintTargets[1] = skin->constraintTargets[0];
    root.constraintTargets[2] = address(1);
    EXPECT_EQ(HeldAddress::heldOn(targets[0]), 5u + 3u);
    EXPECT_EQ(HeldAddress::heldOn(targets[1]), 4u + 2u);

    ASSERT_TRUE(l.remove("t0"));
    EXPECT_EQ(HeldAddress::heldOn(targets[1]), 6u);
    for (int b = 0; b < 9; ++b) {
        ASSERT_EQ(static_cast<bool>(skin->envelopes[b].target), b % 2 == 1) << b;
        if (b % 2) {
            EXPECT_EQ(skin->envelopes[b].target->pointer, targets[1]) << b;
        }
    }
    EXPECT_FALSE(skin->constraintTargets[0] || skin->constraintTargets[2] || follower->constraintTargets[1]);
    ASSERT_TRUE(skin->constraintTargets[1] && root.constraintTargets[2]);
    EXPECT_EQ(root.constraintTargets[2]->pointer, targets[1]);

    ASSERT_TRUE(l.remove("t1"));
    EXPECT_EQ(HeldAddress::heldOn(targets[1]), 0u);
    for (const ObjectEnvelope& bone : skin->envelopes) EXPECT_FALSE(bone.target);
    EXPECT_FALSE(skin->constraintTargets[1] || root.constraintTargets[2]);
}

// A reload takes away every element of the kinds a level file holds, whoever made it, with
// everything that named them; what scripts made of other kinds stays, and lets go of them.
TEST(LevelAdd, ReloadTakesAwayWhatAFileHoldsAndEverythingThatNamedIt) {
    CurrentLevel c;
    Level& l = c.scene;
    Object* mesh = static_cast<Object*>(l.add("a", "mesh").pointer);
    l.water = mesh;
    l.collideObjects.pushBack(mesh);
    l.sceneGraph.enterName("a", mesh->node);
    l.add("f", "null");
    l.add("sun", "pointlight");
    l.add("path", "curve");
    l.add("paint", "material");
    Instance* copy = static_cast<Instance*>(l.add("copy", "instance").pointer);
    copy->link("a");
    l.add("sparks", "particle");
    l.textures.pushBack(TextureImage());
    l.textureCount = 1;
    l.objectCount = 3;

    EXPECT_TRUE(reloadLevel());
    EXPECT_TRUE(l.objects.empty() && l.nonstaticObjects.empty() && l.collideObjects.empty());
    EXPECT_TRUE(l.lights.empty() && l.nulls.empty() && l.curves.empty());
    EXPECT_TRUE(l.objectMap.empty() && l.lightMap.empty() && l.nullMap.empty() && l.curveMap.empty());
    EXPECT_EQ(l.water, nullptr);
    EXPECT_TRUE(l.sceneGraph.nodeNames.empty());
    ASSERT_EQ(l.sceneGraph.root.children.size(), 1u);  // the instance's node
    EXPECT_FALSE(copy->target);
    EXPECT_TRUE(l.materials.empty() && l.materialMap.empty());
    EXPECT_EQ(l.materialCount, 0);
    EXPECT_EQ(l.textureCount + l.lightmapCount, 0u);
    EXPECT_TRUE(l.textures.empty());
    EXPECT_EQ(l.objectCount, 0);
    EXPECT_EQ(l.particles.size(), 1u);
}

TEST(MeshScript, PolygonsRunAsOneTriangleListWithATangentFrame) {
    static Level* scene = [] {
        scripttest::host();
        Level* made = new Level;
        made->scriptInit(false);
        return made;
    }();
    Level* saved = level;
    level = scene;
    Object* mesh = static_cast<Object*>(scene->add("tri", "mesh").pointer);
    Script* host = scripttest::host();
    ASSERT_TRUE(
        host->run("local function c(x, y) return {pos = {x = x, y = y, z = 0}, normal = {x = 0, y = 0, z = 1}, uv = {x "
                  "= x, y = y}} end "
                  "obj.tri:addPolygon({c(0, 0), c(1, 0), c(0, 1)}) obj.tri:addPolygon({c(1, 0), c(1, 1), c(0, 1)})"));
    ASSERT_EQ(mesh->vertices.size(), 6u);
    const int markers[] = {3, 0, 0, 0, 0, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(mesh->vertices[i].marker, markers[i]) << i;
    const Vertex& v = mesh->vertices[1];
    EXPECT_EQ(v.uv, FloatVector2d(1, 0));
    EXPECT_EQ(v.layerUv[0], FloatVector2d(1, 0));
    EXPECT_NEAR(v.tangent.x, 1, 1e-6);
    EXPECT_NEAR(v.tangent.y, 0, 1e-6);
    // (N x S) * T has a positive y: right-handed, the bitangent is N x tangent.
    EXPECT_NEAR(v.binormal.y, 1, 1e-6);
    EXPECT_EQ(mesh->vertexCount, 6);
    level = saved;
}

TEST(LevelAdd, InstancesLoseAMeshThatGoes) {
    CurrentLevel c;
    Level& l = c.scene;
    l.add("cube", "mesh");
    Instance* copy = static_cast<Instance*>(l.add("copy", "instance").pointer);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->node->parent, &l.sceneGraph.root);
    copy->link("cube");
    ASSERT_TRUE(copy->target);
    EXPECT_TRUE(l.remove("cube"));
    EXPECT_FALSE(copy->target);
    EXPECT_TRUE(copy->overrides.empty());
    EXPECT_TRUE(l.remove("copy"));
    EXPECT_TRUE(l.instances.empty());
    EXPECT_TRUE(l.sceneGraph.root.children.empty());
}

// A mesh's removal reaches exactly the instances that link it now: not one linked to it before and
// linked elsewhere since, nor one already removed.
TEST(LevelAdd, AMeshThatGoesUnlinksOnlyItsInstances) {
    CurrentLevel c;
    Level& l = c.scene;
    l.add("cube", "mesh");
    l.add("ball", "mesh");
    auto instance = [&l](const char* name, const char* mesh) {
        Instance* made = static_cast<Instance*>(l.add(name, "instance").pointer);
        made->link(mesh);
        return made;
    };
    Instance* onCube = instance("onCube", "cube");
    Instance* moved = instance("moved", "cube");
    moved->link("ball");
    instance("gone", "ball");
    EXPECT_TRUE(l.remove("cube"));
    EXPECT_FALSE(onCube->target);
    ASSERT_TRUE(moved->target);
    EXPECT_EQ(moved->overrides.size(), 3u);
    EXPECT_TRUE(l.remove("gone"));
    EXPECT_TRUE(l.remove("ball"));
    EXPECT_FALSE(moved->target);
    EXPECT_TRUE(moved->overrides.empty());
}

TEST(LevelAdd, ShapesHangUnderTheRootWithoutAParentLink) {
    CurrentLevel c;
    Level& l = c.scene;
    const std::pair<const char*, int> cases[] = {{"line", OBJECT_LINE_SPHERE_BOX}, {"Sphere", OBJECT_LINE_SPHERE_BOX},
                                                 {"box", OBJECT_LINE_SPHERE_BOX},  {"Disk", OBJECT_DISK},
                                                 {"circle", OBJECT_CIRCLE},        {"point", OBJECT_POINT}};
    int made = 0;
    for (const auto& k : cases) {
        ObjectAddress a = l.add("s" + String(made++), k.first);
        EXPECT_EQ(a.type, k.second) << k.first;
        SceneGraphNode* node = l.sceneGraph.root.children.back();
        EXPECT_EQ(node->address.pointer, a.pointer) << k.first;
        EXPECT_EQ(node->parent, nullptr) << k.first;
    }
    EXPECT_EQ(l.add("flat", "line2d").type, OBJECT_LINE_2D);
    EXPECT_EQ(l.add("path", "curve").type, OBJECT_CURVE);
    EXPECT_EQ(l.sceneGraph.root.children.size(), 6u);  // neither has a node
    EXPECT_EQ(l.lines.size() + l.spheres.size() + l.boxes.size() + l.disks.size() + l.circles.size() + l.points.size() +
                  l.lines2d.size() + l.curves.size(),
              8u);
}

// A removal drops exactly the entries that bind into the element, found by address, also
// when the element was published twice; the others stay live.
TEST(MeshScript, RemovalDropsTheEntriesOfThatElementOnly) {
    ScriptedLevel c;
    Level* scene = c.scene;
    Script* host = scripttest::host();
    Object* kept = static_cast<Object*>(scene->add("kept", "mesh").pointer);
    Object* doomed = static_cast<Object*>(scene->add("doomed", "mesh").pointer);
    scene->luaUpload(doomed);  // a second entry binding into the same mesh
    const size_t entries = scene->luaObj->children.size();
    ASSERT_TRUE(host->run("heldDoomed = obj.doomed"));
    EXPECT_TRUE(scene->remove("doomed"));
    EXPECT_EQ(scene->luaObj->children.size(), entries - 2);
    EXPECT_EQ(scripttest::eval("heldDoomed.pos.x"), "nil");
    EXPECT_EQ(scripttest::eval("obj.doomed"), "nil");
    ASSERT_TRUE(host->run("obj.kept.pos.x = 4"));
    EXPECT_EQ(kept->pos.x, 4.0f);

    // Every name is checked before any is copied; a bad one is Lua's argument error.
    scripttest::clearConsole();
    EXPECT_FALSE(host->run("level.copy('kept', nil)"));
    EXPECT_NE(scripttest::lastMessage().find("bad argument #2 to 'copy' (string expected, got nil)"), std::string::npos)
        << scripttest::lastMessage();
    EXPECT_EQ(scene->objects.size(), 1u);
    EXPECT_TRUE(scene->remove("kept"));
}

// An instance whose mesh went links again from Lua: the fields the removal dropped leave its
// entry's glue, so the entry still names its instance when passed as the method's self.
TEST(MeshScript, AnInstanceLinksAgainAfterItsMeshWent) {
    ScriptedLevel c;
    Script* host = scripttest::host();
    ASSERT_TRUE(host->run("level.add('m', 'mesh') level.add('i', 'instance') obj.i:link('m') level.delete('m')"));
    ASSERT_TRUE(host->run("dead = 0 for k, v in pairs(obj.i) do if v == nil then dead = dead + 1 end end"));
    EXPECT_EQ(scripttest::eval("dead"), "0");
    ASSERT_TRUE(host->run("level.add('m', 'mesh') obj.i:link('m') obj.i.scale.x = 2 obj.i.scaleOverride = true"));
    Instance* instance = c.scene->instanceMap["i"];
    ASSERT_TRUE(instance->target.has_value());
    EXPECT_EQ(instance->overrides["scale"]->value.x, 2.0f);
    EXPECT_TRUE(instance->overrides["scale"]->enabled);
    EXPECT_TRUE(c.scene->remove("i"));
    EXPECT_TRUE(c.scene->remove("m"));
}
