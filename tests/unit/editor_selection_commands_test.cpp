// The editor's commands on the selection of a level: select all, hide, solo
// mode, deleting the selection and quitting with the save question. The
// process end is replaced by a recorder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "EditorAlerts.hpp"
#include "editorButtons.hpp"
#include "editorQuit.hpp"
#include "editor_test_support.hpp"
#include "level_test_support.hpp"
#include "light.hpp"
#include "mesh_fixtures.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "project_test_support.hpp"
#include "textpanel.hpp"

namespace {

// Runs the editor's selection, solo, delete and quit commands on a small level and checks what
// they leave in the scene, the global selection lists, the visibility flags and the message feed.
// The fixture builds three meshes, two lights and a null, keeps their pointers for comparison, and
// puts a recorder in place of editorExit, so that quitting adds a status to exits. A test fills
// the selection, calls a command through its button callback or the editor's own method, and
// compares the state. The editor, the selection and the feed are globals that outlive a test, so
// reset runs before and after each one.
Array<int> exits;  // the statuses the process would have ended with
// Unlike a real process exit this returns to its caller, so the code behind the quit runs on and
// the test can still inspect the level.
void recordExit(int status) { exits.push_back(status); }

class EditorSelectionCommands : public ::testing::Test {
protected:
    // Runs once for the suite. The editor is shared by the whole test process, so a toolCommands
    // pointer that is already set means init has been done and must not be repeated.
    static void SetUpTestSuite() {
        editorTestFont();
        if (toolCommands.pointer == nullptr) editor.init();
    }
    // The order of adding is the order the tests expect back: results are compared with meshes and
    // lights element by element. Each mesh gets 4 triangles with 12 vertices, the numbers the
    // select-all and delete tests count on.
    void SetUp() override {
        for (const char* name : {"a", "b", "c"}) {
            Object* mesh = static_cast<Object*>(current.scene.add(name, "mesh").pointer);
            meshfixture::row(*mesh, 4);
            meshes.push_back(mesh);
        }
        for (const char* name : {"l1", "l2"})
            lights.push_back(static_cast<Light*>(current.scene.add(name, "pointlight").pointer));
        null = static_cast<NullObject*>(current.scene.add("n", "null").pointer);
        reset();
        // Saved before the recorder goes in; the other way round, TearDown would put the recorder
        // back instead of the real function.
        savedExit = editorExit;
        editorExit = recordExit;
        exits.clear();
    }
    // The global lists hold plain pointers to this level's elements. They are emptied here, while
    // the fixture's level member still exists, so that none is carried into the next test.
    void TearDown() override {
        reset();
        editorExit = savedExit;
    }
    // Solo mode is ended by emptying its lists by hand, because toggleSolo would write stored
    // flags back to elements or post a message when nothing is selected. The feed is cleared last,
    // so that nothing posted by the calls before it can disturb a test that compares the feed
    // exactly.
    void reset() {
        editor.clearSelection();
        editor.soloObjects.clear();
        editor.soloLights.clear();
        editor.soloObjectVisibility.clear();
        editor.soloLightVisibility.clear();
        setShown(solomode, false);
        cancelCallback();
        editor.activeGui = "main";
        editor.forceActive("translate", "main");
        editorFeed.messages.clear();
        editorFeed.types.clear();
    }
    // Keeps the three sub-object lists parallel to selectedObjects, with one empty entry for each
    // mesh, so a test can write selectedPolygons[1] straight afterwards. Selected nulls are left
    // as they are.
    void select(std::initializer_list<Object*> objects, std::initializer_list<Light*> chosen = {}) {
        selectedObjects.assign(objects);
        selectedLights.assign(chosen);
        for (Array<Array<int>>* lists : {&selectedPolygons, &selectedEdges, &selectedVertices})
            lists->assign(selectedObjects.size(), Array<int>());
    }
    Array<bool> meshesShown() const {
        Array<bool> shown;
        for (Object* mesh : meshes) shown.push_back(mesh->visible);
        return shown;
    }
    Array<bool> lightsShown() const {
        Array<bool> shown;
        for (Light* light : lights) shown.push_back(light->shown);
        return shown;
    }
    bool soloLabelShown() const { return textAt(solomode)->visible; }
    // Copied into an Array so that it compares directly with a literal list of messages.
    Array<std::string> feed() const {
        return Array<std::string>(editorFeed.messages.begin(), editorFeed.messages.end());
    }

    leveltest::CurrentLevel current;
    Array<Object*> meshes;
    Array<Light*> lights;
    NullObject* null = nullptr;
    void (*savedExit)(int) = nullptr;
};

// The indices 0 to n - 1: upTo(4) is {0, 1, 2, 3}, and upTo(0) is empty.
Array<int> upTo(int n) {
    Array<int> all;
    for (int i = 0; i < n; ++i) all.push_back(i);
    return all;
}

TEST_F(EditorSelectionCommands, SelectAllFollowsTheMainViewsTool) {
    struct Case {
        const char* tool;
        Array<Array<int>>* list;
        Array<int> entry;  // of the one selected mesh of 12 vertices
    };
    // Edges are counted per triangle: 4 triangles with 3 edges each give the indices 0 to 11, as
    // many as there are vertices, while the polygons run only from 0 to 3.
    const Case cases[] = {
        {"selectpolygons", &selectedPolygons, upTo(4)},
        {"selectvertices", &selectedVertices, upTo(12)},
        {"selectedges", &selectedEdges, upTo(12)},
    };
    for (const Case& c : cases) {
        // Selecting afresh empties the sub-object entries that the tool before this one filled.
        select({meshes[1]});
        editor.forceActive(c.tool, "main");
        selectAllAction();
        ASSERT_EQ(c.list->size(), 1u) << c.tool;
        EXPECT_EQ((*c.list)[0], c.entry) << c.tool;
        EXPECT_EQ(selectedObjects, (Array<Object*>{meshes[1]})) << c.tool;
    }
    // Any other tool: every mesh and light of the level, nothing below them; the nulls as they were.
    select({meshes[1]});
    // A triangle is selected beforehand to show that selecting whole elements drops it: the lists
    // must end as three empty entries, one for each mesh.
    selectedPolygons[0] = {1};
    editor.forceActive("translate", "main");
    editor.selectAll();
    EXPECT_EQ(selectedObjects, meshes);
    EXPECT_EQ(selectedLights, lights);
    EXPECT_TRUE(selectedNulls.empty());
    for (Array<Array<int>>* lists : {&selectedPolygons, &selectedEdges, &selectedVertices})
        EXPECT_EQ(*lists, Array<Array<int>>(3));
}

TEST_F(EditorSelectionCommands, HideTogglesTheSelectedMeshesAndDeselectsThem) {
    select({meshes[0], meshes[2]}, {lights[0]});
    hideSelectedAction();
    EXPECT_EQ(meshesShown(), (Array<bool>{false, true, false}));
    EXPECT_TRUE(selectedObjects.empty());
    EXPECT_TRUE(selectedPolygons.empty());
    // Lights stay selected and shown.
    EXPECT_EQ(selectedLights, (Array<Light*>{lights[0]}));
    EXPECT_EQ(lightsShown(), (Array<bool>{true, true}));
    // Hiding flips the flag: mesh a, hidden above and selected again, comes back, while c is not
    // selected and stays hidden.
    select({meshes[0]});
    editor.hideSelection();
    EXPECT_EQ(meshesShown(), (Array<bool>{true, true, false}));
}

TEST_F(EditorSelectionCommands, SoloShowsOnlyTheSelectionAndEndingItRestoresEveryFlag) {
    struct Case {
        const char* name;
        Array<Object*> objects;
        Array<Light*> chosen;
        Array<bool> meshes, lights;
    };
    const Case cases[] = {
        {"one mesh", {meshes[1]}, {}, {false, true, false}, {false, false}},
        {"a hidden mesh stays hidden", {meshes[0], meshes[1]}, {}, {false, true, false}, {false, false}},
        {"only a light", {}, {lights[1]}, {false, false, false}, {false, true}},
    };
    for (const Case& c : cases) {
        meshes[0]->visible = false;  // hidden before solo mode
        selectedObjects = c.objects;
        selectedLights = c.chosen;
        soloAction();
        EXPECT_TRUE(soloLabelShown()) << c.name;
        EXPECT_EQ(meshesShown(), c.meshes) << c.name;
        EXPECT_EQ(lightsShown(), c.lights) << c.name;
        editor.toggleSolo();
        EXPECT_FALSE(soloLabelShown()) << c.name;
        // Mesh a returns to the false it had before solo mode, so ending it has to restore stored
        // flags and cannot simply show everything.
        EXPECT_EQ(meshesShown(), (Array<bool>{false, true, true})) << c.name;
        EXPECT_EQ(lightsShown(), (Array<bool>{true, true})) << c.name;
        EXPECT_TRUE(editor.soloObjects.empty() && editor.soloLights.empty()) << c.name;
    }
    EXPECT_TRUE(feed().empty());
}

TEST_F(EditorSelectionCommands, SoloWithoutASelectionSaysSoAndChangesNothing) {
    editor.toggleSolo();
    EXPECT_EQ(feed(), (Array<std::string>{"Can't solo, no object selected"}));
    EXPECT_EQ(editorFeed.types, (Array<int>{1}));
    EXPECT_FALSE(soloLabelShown());
    EXPECT_EQ(meshesShown(), (Array<bool>{true, true, true}));
    EXPECT_TRUE(editor.soloObjectVisibility.empty());
}

TEST_F(EditorSelectionCommands, WhatIsDeletedDuringSoloModeIsNotTouchedWhenItEnds) {
    select({meshes[0]}, {lights[0]});
    editor.toggleSolo();
    // Mesh b and light l2 were hidden by solo mode, which remembers their flags. Once they are
    // deleted, ending solo mode must skip them, and the checks below read only the elements that
    // remain.
    select({meshes[1]}, {lights[1]});
    editor.deleteSelection();
    ASSERT_EQ(current.scene.objects.size(), 2u);
    editor.toggleSolo();
    EXPECT_TRUE(meshes[0]->visible);
    EXPECT_TRUE(meshes[2]->visible);
    EXPECT_TRUE(lights[0]->shown);
    EXPECT_TRUE(editor.soloObjectVisibility.empty());
}

TEST_F(EditorSelectionCommands, DeleteRemovesTrianglesOrWholeElements) {
    // The right bar's Delete Selected is the delete key's command.
    deleteAction();
    EXPECT_EQ(feed(), (Array<std::string>{"No objects selected to delete"}));
    EXPECT_EQ(editorFeed.types, (Array<int>{1}));

    // Triangles of one of two selected meshes: only they go; the level keeps its elements.
    select({meshes[0], meshes[1]}, {lights[0]});
    // The indices are given out of order on purpose. Two of 4 triangles go, leaving 12 - 6 = 6
    // vertices, and mesh a, whose entry is empty, keeps its 12.
    selectedPolygons[1] = {3, 1};
    // Set by hand so that the reset is visible. Both meshes must lose the flag, even a, which
    // loses no triangle.
    meshes[0]->renderListBuilt = meshes[1]->renderListBuilt = true;
    editor.deleteSelection();
    EXPECT_EQ(meshes[0]->getVertexCount(), 12);
    EXPECT_EQ(meshes[1]->getVertexCount(), 6);
    EXPECT_TRUE(selectedPolygons[1].empty());
    EXPECT_FALSE(meshes[0]->renderListBuilt || meshes[1]->renderListBuilt);
    EXPECT_EQ(selectedObjects.size(), 2u);
    EXPECT_EQ(current.scene.objects.size(), 3u);
    EXPECT_EQ(current.scene.lights.size(), 2u);

    // Edges or vertices selected count for nothing: the elements go.
    selectedEdges[0] = {0};
    // The null joins a, b and l1, still selected from the step before, so only c and l2 are left
    // over.
    selectedNulls = {null};
    editor.deleteSelection();
    EXPECT_EQ(current.scene.objects, (Array<Object*>{meshes[2]}));
    EXPECT_EQ(current.scene.lights, (Array<Light*>{lights[1]}));
    EXPECT_TRUE(current.scene.nulls.empty());
    EXPECT_TRUE(selectedObjects.empty() && selectedLights.empty() && selectedNulls.empty());
}

TEST_F(EditorSelectionCommands, DeleteTakesTheSelectedElementsWhateverTheirNameFieldsSay) {
    // A script may write into an element's name field: "b" and "l2" there name other elements.
    meshes[0]->name = "b";
    lights[0]->name = "l2";
    null->name = "c";
    select({meshes[0]}, {lights[0]});
    selectedNulls = {null};
    editor.deleteSelection();
    EXPECT_EQ(current.scene.objects, (Array<Object*>{meshes[1], meshes[2]}));
    EXPECT_EQ(current.scene.lights, (Array<Light*>{lights[1]}));
    EXPECT_TRUE(current.scene.nulls.empty());
    // The maps are keyed by the names given to add, not by the changed fields. A sum of zero means
    // that none of the three entries has stayed behind.
    EXPECT_EQ(
        current.scene.objectMap.count("a") + current.scene.lightMap.count("l1") + current.scene.nullMap.count("n"), 0u);
}

TEST_F(EditorSelectionCommands, QuitWithoutAnOpenLevelEndsAtOnce) {
    ProjectTree tree;
    quitAction();
    EXPECT_EQ(exits, (Array<int>{0}));
    EXPECT_FALSE(textAt(alertText)->visible);
}

TEST_F(EditorSelectionCommands, QuitAsksWhetherToSaveAndEndsOnlyAfterASave) {
    ProjectTree tree;
    // The question takes its names from these lists: currentProject picks "garden", and
    // currentLevel picks "pond" in that project's own list of levels.
    editor.projects = {"garden"};
    editor.projectLevels = {{"pond"}};
    editor.currentProject = 0;
    editor.currentLevel = 0;
    struct Case {
        const char* name;
        const char* path;
        void (*answer)();
        Array<int> exits;
        Array<std::string> feed;
        bool written;
    };
    // Each answer is the button's callback, called as a click would. The directory "missing" is
    // not created here, so the last save cannot write its file and no exit status may be recorded.
    const Case cases[] = {
        {"cancel", "pond.kxl", cancelCallback, {}, {}, false},
        {"no", "pond.kxl", noCallback, {0}, {}, false},
        {"yes", "pond.kxl", yesCallback, {0}, {"Level saved successfully!"}, true},
        // The level stays open and unsaved; the editor goes on.
        {"yes, failed save", "missing/pond.kxl", yesCallback, {}, {"Level save error"}, false},
    };
    for (const Case& c : cases) {
        // Removed before each case, so that a file found afterwards can only come from this case's
        // answer.
        std::filesystem::remove(tree.res + "/pond.kxl");
        exits.clear();
        editorFeed.messages.clear();
        current.scene.path = Path(c.path);
        editor.quit();
        // Asking alone must not end the process; the status may appear only after the answer.
        EXPECT_TRUE(exits.empty()) << c.name;
        EXPECT_TRUE(textAt(alertText)->visible) << c.name;
        EXPECT_EQ(textAt(alertText)->caption, "Save level 'pond' in project 'garden'?") << c.name;
        c.answer();
        EXPECT_EQ(exits, c.exits) << c.name;
        EXPECT_EQ(feed(), c.feed) << c.name;
        EXPECT_EQ(std::filesystem::exists(tree.res + "/pond.kxl"), c.written) << c.name;
        EXPECT_EQ(current.scene.objects.size(), 3u) << c.name;
    }
}

}  // namespace
