// The undo steps of the editor's edits that Lua has no words for: a deleted
// mesh, light or null comes back whole where it stood, a mesh edit gives the
// vertices back, a material edit the kind and textures, each through the Lua
// texts of the history as ctrl-z and ctrl-y run them.

#include "editorKept.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EditorAlerts.hpp"
#include "SceneGraph.hpp"
#include "editor.hpp"
#include "editor_test_support.hpp"
#include "level.hpp"
#include "light.hpp"
#include "material.hpp"
#include "mesh_fixtures.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "texture_image.hpp"

namespace {

// A node of its own for a null, which level.add makes without one, under the root.
SceneGraphNode* hangNull(Level& l, NullObject* null) {
    SceneGraphNode* node = new SceneGraphNode;
    node->address = ObjectAddress(OBJECT_NULL, null);
    node->parent = &l.sceneGraph.root;
    l.sceneGraph.root.children.push_back(node);
    null->node = node;
    return node;
}

// Moves the node under another, at its end.
void hangUnder(Level& l, SceneGraphNode* node, SceneGraphNode* parent) {
    std::vector<SceneGraphNode*>& from = l.sceneGraph.root.children;
    from.erase(std::find(from.begin(), from.end(), node));
    parent->children.push_back(node);
    node->parent = parent;
}

bool sameVertices(const Object& a, const Object& b) {
    if (a.getVertexCount() != b.getVertexCount() || a.vertices.size() != b.vertices.size()) return false;
    for (size_t i = 0; i < a.vertices.size(); ++i) {
        const Vertex &v = a.vertices[i], &w = b.vertices[i];
        if (!(v.pos == w.pos && v.normal == w.normal && v.uv == w.uv && v.marker == w.marker)) return false;
    }
    return true;
}

template <class Element>
Element* named(const Map<String, Element*>& map, const char* name) {
    return map.valueOr(name, nullptr);
}

}  // namespace

TEST(EditorKept, ADeleteIsOneStepThatBringsEveryElementBackWhereItStood) {
    EditedLevel edited;
    Level& l = edited.scene;
    l.add("plain", "material");
    l.add("stone", "material");
    Object* mesh = static_cast<Object*>(l.add("rock", "mesh").pointer);
    meshfixture::cube(*mesh);
    mesh->setVertexCount(static_cast<int>(mesh->vertices.size()));
    l.applyMaterial("rock", "stone");
    mesh->pos = FloatVector3d(1, 2, 3);
    mesh->rot = FloatVector3d(10, 20, 30);
    mesh->scale = FloatVector3d(2, 2, 2);
    mesh->collide = true;
    mesh->flags = OBJECT_FLAG_COLLIDE | OBJECT_FLAG_NOCLIP;
    mesh->scriptName = "rolls";
    Object reference;
    reference.become(mesh);
    Light* light = static_cast<Light*>(l.add("lamp", "spotlight").pointer);
    light->pos = FloatVector3d(4, 5, 6);
    light->cone = 30;
    light->color = FloatVector3d(1, 0.5f, 0.25f);
    // The rock hangs under the null "pivot", the second node of the root, before the lamp.
    NullObject* null = static_cast<NullObject*>(l.add("pivot", "null").pointer);
    null->pos = FloatVector3d(0, 7, 0);
    SceneGraphNode* pivot = hangNull(l, null);
    hangUnder(l, mesh->node, pivot);
    auto& top = l.sceneGraph.root.children;
    std::rotate(top.begin(), top.end() - 1, top.end());  // pivot first, then lamp
    ASSERT_EQ(top.size(), 2u);

    // The rock alone first: its node's place under the pivot.
    selectedObjects = {mesh};
    selectedPolygons = selectedEdges = selectedVertices = {{}};
    editor.deleteSelection();
    ASSERT_EQ(named(l.objectMap, "rock"), nullptr);
    ASSERT_EQ(editor.undoHistory.undoScripts.size(), 1u);
    ASSERT_TRUE(editor.undoHistory.undo());
    mesh = named(l.objectMap, "rock");
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(sameVertices(*mesh, reference));
    EXPECT_EQ(mesh->pos, FloatVector3d(1, 2, 3));
    EXPECT_EQ(mesh->rot, FloatVector3d(10, 20, 30));
    EXPECT_EQ(mesh->scale, FloatVector3d(2, 2, 2));
    EXPECT_TRUE(mesh->collide);
    EXPECT_EQ(mesh->flags, OBJECT_FLAG_COLLIDE | OBJECT_FLAG_NOCLIP);
    // The next load calls its script function again.
    EXPECT_EQ(mesh->scriptName, "rolls");
    ASSERT_EQ(l.namingElements.size(), 1u);
    EXPECT_EQ(l.namingElements[0]->pointer, mesh);
    EXPECT_EQ(l.materialAt(mesh->material)->name, "stone");
    ASSERT_NE(mesh->node, nullptr);
    EXPECT_EQ(mesh->node->parent, pivot);
    EXPECT_TRUE(selectedObjects.empty());

    // All three at once: one step; the rock, the null and the lamp come back with their fields,
    // the rock under the pivot again, the pivot first at the top and the lamp after it.
    selectedObjects = {mesh};
    selectedPolygons = selectedEdges = selectedVertices = {{}};
    selectedLights = {light};
    selectedNulls = {null};
    editor.deleteSelection();
    EXPECT_TRUE(l.objects.empty() && l.lights.empty() && l.nulls.empty());
    EXPECT_TRUE(top.empty());
    // The rock's undone step made way for it.
    ASSERT_EQ(editor.undoHistory.undoScripts.size(), 1u);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(editor.undoHistory.undo());
        mesh = named(l.objectMap, "rock");
        light = named(l.lightMap, "lamp");
        null = named(l.nullMap, "pivot");
        ASSERT_TRUE(mesh && light && null);
        EXPECT_TRUE(sameVertices(*mesh, reference));
        EXPECT_EQ(l.materialAt(mesh->material)->name, "stone");
        EXPECT_TRUE(light->spot);
        EXPECT_EQ(light->pos, FloatVector3d(4, 5, 6));
        EXPECT_EQ(light->cone, 30);
        EXPECT_EQ(light->color, FloatVector3d(1, 0.5f, 0.25f));
        EXPECT_EQ(null->pos, FloatVector3d(0, 7, 0));
        ASSERT_EQ(top.size(), 2u);
        EXPECT_EQ(top[0], null->node);
        EXPECT_EQ(top[1], light->node);
        ASSERT_NE(mesh->node, nullptr);
        EXPECT_EQ(mesh->node->parent, null->node);
        // Redo deletes them again, by name.
        if (round == 0) {
            ASSERT_TRUE(editor.undoHistory.redo());
            EXPECT_TRUE(l.objects.empty() && l.lights.empty() && l.nulls.empty());
        }
    }
    EXPECT_EQ(editor.undoHistory.index, -1);
}

TEST(EditorKept, AMeshEditIsOneStepOfTheVerticesItChangedAndNoStepWhenItChangedNone) {
    EditedLevel edited;
    Level& l = edited.scene;
    Object* mesh = static_cast<Object*>(l.add("box", "mesh").pointer);
    meshfixture::cube(*mesh);
    mesh->setVertexCount(static_cast<int>(mesh->vertices.size()));
    Object plain;
    plain.become(mesh);
    selectedObjects = {mesh};
    selectedPolygons = {{0}};
    selectedEdges = selectedVertices = {{}};

    // An extrusion of one triangle appends its walls: undone, the box is as it was; redone, as after.
    editor.duplicatePolygon();
    ASSERT_EQ(editor.undoHistory.undoScripts.size(), 1u);
    Object extruded;
    extruded.become(mesh);
    ASSERT_FALSE(sameVertices(extruded, plain));
    ASSERT_TRUE(editor.undoHistory.undo());
    EXPECT_TRUE(sameVertices(*mesh, plain));
    ASSERT_TRUE(editor.undoHistory.redo());
    EXPECT_TRUE(sameVertices(*mesh, extruded));

    // A deletion of triangles, then a flip with none selected, which changes nothing: one step more.
    selectedPolygons = {{0, 1}};
    editor.deleteSelection();
    editor.invertNormals();
    EXPECT_EQ(editor.undoHistory.undoScripts.size(), 2u);
    ASSERT_TRUE(editor.undoHistory.undo());
    EXPECT_TRUE(sameVertices(*mesh, extruded));
    ASSERT_TRUE(editor.undoHistory.undo());
    EXPECT_TRUE(sameVertices(*mesh, plain));
}

TEST(EditorKept, AMaterialEditIsOneStepOfItsKindAndTextures) {
    EditedLevel edited;
    Level& l = edited.scene;
    Material* stone = static_cast<Material*>(l.add("stone", "material").pointer);
    l.textures.resize(2);
    stone->textureSlots[SLOT_DIFFUSE] = 0;
    int before = keepMaterial(*stone);
    editor.undoHistory.add(materialEdit(before, *stone));  // nothing changed
    EXPECT_TRUE(editor.undoHistory.undoScripts.empty());
    before = keepMaterial(*stone);
    stone->shader = 1;
    stone->textureSlots[SLOT_LAYER1] = 1;
    editor.undoHistory.add(materialEdit(before, *stone));
    ASSERT_EQ(editor.undoHistory.undoScripts.size(), 1u);
    ASSERT_TRUE(editor.undoHistory.undo());
    EXPECT_EQ(stone->shader, 0u);
    EXPECT_EQ(stone->textureSlots[SLOT_DIFFUSE], 0);
    EXPECT_EQ(stone->textureSlots[SLOT_LAYER1], -1);
    ASSERT_TRUE(editor.undoHistory.redo());
    EXPECT_EQ(stone->shader, 1u);
    EXPECT_EQ(stone->textureSlots[SLOT_LAYER1], 1);
}

TEST(EditorKept, ARestoreWithoutItsPlaceSaysSo) {
    EditedLevel edited;
    Level& l = edited.scene;
    Object* mesh = static_cast<Object*>(l.add("box", "mesh").pointer);
    const int kept = keepVertices(*mesh);
    l.rename("box", "crate");
    EXPECT_FALSE(restoreKept(kept).done);
    EXPECT_EQ(scripttest::lastMessage(), "restore error: no mesh named 'box'");
    EXPECT_FALSE(restoreKept(kept + 1000).done);
    EXPECT_EQ(scripttest::lastMessage(), "restore error: nothing kept under " + String(kept + 1000));
}

namespace {

// The name of the texture in the material's slot; "none" for an empty one.
String slotTexture(const Level& l, const Material& material, int slot) {
    const int index = material.textureSlots[slot];
    return index < 0 ? String("none") : l.textures[static_cast<size_t>(index)].name;
}

// The feed's messages since it was last emptied, one text, emptied again.
String takeFeed() {
    String all;
    for (const String& message : editorFeed.messages) all += (all.empty() ? "" : "|") + message;
    editorFeed.messages.clear();
    editorFeed.types.clear();
    return all;
}

}  // namespace

TEST(EditorKept, AMaterialStepFindsItsTexturesWhereverADeletionMovedThemAndSaysWhichAreGone) {
    // The diffuse slot shows "wall" when an edit gives the specular slot "green"; then one texture
    // is deleted, which moves those after it down the level's list, and the edit is undone and redone.
    struct Case {
        const char* deleted;
        const char *undoDiffuse, *undoSpecular, *undoFeed;
        const char *redoDiffuse, *redoSpecular, *redoFeed;
    };
    const char* wallGone = "Texture 'wall' of material 'stone' was deleted: its slot stays empty";
    const char* greenGone = "Texture 'green' of material 'stone' was deleted: its slot stays empty";
    const Case cases[] = {
        {"other", "wall", "none", "", "wall", "green", ""},
        {"wall", "none", "none", wallGone, "none", "green", wallGone},
        {"green", "wall", "none", "", "wall", "none", greenGone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        EditedLevel edited;
        Level& l = edited.scene;
        Material* stone = static_cast<Material*>(l.add("stone", "material").pointer);
        l.textures.resize(3);
        const char* names[] = {"other", "wall", "green"};
        for (size_t i = 0; i < 3; ++i) l.textures[i].name = names[i];
        stone->textureSlots[SLOT_DIFFUSE] = 1;
        const int before = keepMaterial(*stone);
        stone->textureSlots[SLOT_SPECULAR] = 2;
        ASSERT_TRUE(editor.undoHistory.add(materialEdit(before, *stone)));
        for (size_t i = 0; i < l.textures.size(); ++i)
            if (l.textures[i].name == c.deleted) l.eraseTexture(static_cast<int>(i));
        takeFeed();

        ASSERT_TRUE(editor.undoHistory.undo());
        EXPECT_EQ(slotTexture(l, *stone, SLOT_DIFFUSE), c.undoDiffuse);
        EXPECT_EQ(slotTexture(l, *stone, SLOT_SPECULAR), c.undoSpecular);
        EXPECT_EQ(takeFeed(), c.undoFeed);
        ASSERT_TRUE(editor.undoHistory.redo());
        EXPECT_EQ(slotTexture(l, *stone, SLOT_DIFFUSE), c.redoDiffuse);
        EXPECT_EQ(slotTexture(l, *stone, SLOT_SPECULAR), c.redoSpecular);
        EXPECT_EQ(takeFeed(), c.redoFeed);
    }
}

TEST(EditorKept, AnUndoneDeletionFindsItsMeshsLightmapWhereverADeletionMovedIt) {
    struct Case {
        const char *deleted, *lightmap, *feed;
    };
    const Case cases[] = {
        {"first", "second", ""},
        {"second", "none", "Lightmap 'second' of mesh 'rock' was deleted: the mesh has none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        EditedLevel edited;
        Level& l = edited.scene;
        l.lightmaps.resize(2);
        l.lightmaps[0].name = "first";
        l.lightmaps[1].name = "second";
        Object* mesh = static_cast<Object*>(l.add("rock", "mesh").pointer);
        meshfixture::cube(*mesh);
        mesh->setVertexCount(static_cast<int>(mesh->vertices.size()));
        mesh->lightmap = 1;
        selectedObjects = {mesh};
        selectedPolygons = selectedEdges = selectedVertices = {{}};
        editor.deleteSelection();
        ASSERT_EQ(named(l.objectMap, "rock"), nullptr);
        for (size_t i = 0; i < l.lightmaps.size(); ++i)
            if (l.lightmaps[i].name == c.deleted) l.eraseLightmap(static_cast<int>(i));
        takeFeed();

        ASSERT_TRUE(editor.undoHistory.undo());
        mesh = named(l.objectMap, "rock");
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->lightmap < 0 ? String("none") : l.lightmaps[static_cast<size_t>(mesh->lightmap)].name,
                  c.lightmap);
        EXPECT_EQ(takeFeed(), c.feed);
    }
}

TEST(EditorKept, AVertexStepKeepsWhatTheEditChangedAndTheHistoryFreesTheStepsItDrops) {
    EditedLevel edited;
    Level& l = edited.scene;
    Object* mesh = static_cast<Object*>(l.add("sheet", "mesh").pointer);
    meshfixture::row(*mesh, 10000);
    mesh->setVertexCount(static_cast<int>(mesh->vertices.size()));
    const size_t meshBytes = mesh->vertices.size() * sizeof(Vertex);
    Object plain;
    plain.become(mesh);
    selectedObjects = {mesh};
    selectedPolygons = selectedEdges = {{}};
    selectedVertices = {{0, 3000, 6000, 9000, 12000, 15000, 18000, 21000, 24000, 29999}};
    // A move of the ten vertices as the translate tool's drag records it.
    auto move = [mesh](float y) {
        const int before = keepVertices(*mesh);
        editor.moveVertices(0, 0, y, 0);
        return editor.undoHistory.add(verticesEdit(before, *mesh));
    };

    const size_t start = keptBytes();
    ASSERT_TRUE(move(1));
    const size_t step = keptBytes() - start;
    EXPECT_LT(step, meshBytes / 100);
    Object moved;
    moved.become(mesh);

    // Undone and redone exactly; undone again and replaced by another move, whose step is all the
    // history keeps then.
    ASSERT_TRUE(editor.undoHistory.undo());
    EXPECT_TRUE(sameVertices(*mesh, plain));
    ASSERT_TRUE(editor.undoHistory.redo());
    EXPECT_TRUE(sameVertices(*mesh, moved));
    ASSERT_TRUE(editor.undoHistory.undo());
    ASSERT_TRUE(move(2));
    EXPECT_LT(keptBytes() - start, step + step / 2);
    ASSERT_TRUE(editor.undoHistory.undo());
    EXPECT_TRUE(sameVertices(*mesh, plain));
}
