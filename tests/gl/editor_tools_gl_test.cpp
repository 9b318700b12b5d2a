// The editor's input handler on the real frame, driven through the window
// callbacks: tool switches and their help texts, the selection each switch
// keeps or empties, the key commands, the solo label, the normals' solo name
// and the select-objects tool's marquee.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "EditorAlerts.hpp"
#include "camera.hpp"
#include "editor_harness.hpp"
#include "level.hpp"
#include "light.hpp"
#include "objects.hpp"
#include "panel.hpp"
#include "textpanel.hpp"

namespace {

class EditorToolsGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!h.ready()) GTEST_SKIP() << "no display";
        h.settings.normals = false;
        h.startInMainView();
    }
    void TearDown() override {
        editor.clearSelection();
        cancelCallback();
    }

    // A small triangle of the scene around a point.
    Object* mesh(const char* name, FloatVector3d at) {
        Object* made = static_cast<Object*>(h.scene.add(name, "mesh").pointer);
        for (const FloatVector3d corner :
             {FloatVector3d(-0.2f, -0.2f, 0), FloatVector3d(0.2f, -0.2f, 0), FloatVector3d(0, 0.2f, 0)}) {
            Vertex v;
            v.pos = FloatVector3d(at.x + corner.x, at.y + corner.y, at.z + corner.z);
            made->addVertex(v);
        }
        made->setVertexCount(3);
        made->update();
        return made;
    }
    void select(Object* object) {
        selectedObjects.push_back(object);
        for (Array<Array<int>>* entries : {&selectedPolygons, &selectedEdges, &selectedVertices})
            entries->push_back(Array<int>());
    }
    // A key pressed and held for that many frames, then released.
    void hold(unsigned char key, int frames) {
        Key(key, 0, 0);
        h.frame(frames);
        KeyUp(key, 0, 0);
        h.frame();
    }
    static String activeTool() { return editor.activeTools["main"]; }

    EditorHarness h;
};

TEST_F(EditorToolsGl, ToolKeysSwitchToolsAndTheirHelpReachesThePanel) {
    struct Case {
        unsigned char key;
        const char* tool;
        const char* help;
    };
    const Case cases[] = {
        {'v', "translate", "Translate Tool\n\nmouse-l : Translate X\nmouse-m : Translate Y\nmouse-r : Translate Z"},
        {'c', "rotate", "Rotate Tool\n\nmouse-l : Rotate X\nmouse-m : Rotate Y\nmouse-r : Rotate Z"},
        {'x', "scale", "Scale Tool\n\nmouse-l : Scale X\nmouse-m : Scale Y\nmouse-r : Scale Z"},
        {'s', "navigate", "Navigate Tool\n\nmouse-l : Move\nmouse-m : Zoom\nmouse-r : Orbit"},
        // The polygon tool's own help gives way at once to the one for the selection.
        {'u', "selectpolygons", "Select Tool\n\nmouse-l : Select Polygons"},
        {'e', "selectedges", "Select Tool\n\nmouse-l : Select Edges"},
        {'t', "selectvertices", "Select Tool\n\nmouse-l : Select Vertices"},
        {' ', "selectobjects", "Select Tool\n\nmouse-l : Select Objects\nmouse-r : Marquee"},
    };
    for (const Case& c : cases) {
        h.key(c.key);
        EXPECT_EQ(activeTool(), c.tool);
        EXPECT_EQ(toolCommandsStart, c.help) << c.tool;
        EXPECT_EQ(textAt(toolCommands)->caption, c.help) << c.tool;
    }
}

TEST_F(EditorToolsGl, SelectObjectsEmptiesTheSelectionUnlessAHeldKeySprangBack) {
    Object* a = mesh("a", FloatVector3d(0, 0, -10));
    Light* light = static_cast<Light*>(h.scene.add("lamp", "pointlight").pointer);
    NullObject* null = static_cast<NullObject*>(h.scene.add("pivot", "null").pointer);
    selectedNulls.push_back(null);

    // v held past the spring time: translate while held, select-objects back
    // on the release, and what was selected meanwhile stays.
    Key('v', 0, 0);
    h.frame(30);
    EXPECT_EQ(activeTool(), "translate");
    select(a);
    selectedLights.push_back(light);
    KeyUp('v', 0, 0);
    h.frame();
    EXPECT_EQ(activeTool(), "selectobjects");
    EXPECT_EQ(selectedObjects.size(), 1u);
    EXPECT_EQ(selectedLights.size(), 1u);
    EXPECT_EQ(toolCommandsStart, toolHelpText("selectobjects"));

    // A tap of space from another tool empties all but the nulls.
    h.key('v');
    h.key(' ');
    EXPECT_EQ(activeTool(), "selectobjects");
    EXPECT_TRUE(selectedObjects.empty());
    EXPECT_TRUE(selectedLights.empty());
    EXPECT_TRUE(selectedPolygons.empty() && selectedEdges.empty() && selectedVertices.empty());
    EXPECT_EQ(selectedNulls.size(), 1u);
}

TEST_F(EditorToolsGl, SubObjectToolsKeepOnlyTheirOwnKindSelected) {
    Object* a = mesh("a", FloatVector3d(0, 0, -10));
    const auto fill = [&] {
        selectedPolygons[0] = {0};
        selectedEdges[0] = {1};
        selectedVertices[0] = {2};
    };
    select(a);

    // Polygons: the short help without a triangle, the long one with; edges
    // and vertices cleared on every frame, each object keeping its entry.
    h.key('u');
    EXPECT_EQ(toolCommandsStart, "Select Tool\n\nmouse-l : Select Polygons");
    // A triangle in a spare entry past the selected objects is none.
    selectedPolygons.push_back(Array<int>{0});
    h.frame();
    EXPECT_EQ(toolCommandsStart, "Select Tool\n\nmouse-l : Select Polygons");
    selectedPolygons.pop_back();
    fill();
    h.frame();
    // Each key it names is the one that does it: r bridges (b builds lightmaps, n shows normals).
    EXPECT_EQ(toolCommandsStart,
              "Select Tool\n\nmouse-l : Select Polygons\n\nd : Duplicate Polygon\ni : Invert Polygon\nr : Bridge "
              "Polygon");
    ASSERT_EQ(selectedEdges.size(), 1u);
    EXPECT_TRUE(selectedEdges[0].empty() && selectedVertices[0].empty());
    EXPECT_EQ(selectedPolygons[0].size(), 1u);

    struct Case {
        unsigned char key;
        const Array<Array<int>>* kept;
    };
    // Vertices and edges, switched to from translate (the polygon tool would
    // clear both on the switch's frame still).
    for (const Case& c : {Case{'t', &selectedVertices}, Case{'e', &selectedEdges}}) {
        h.key('v');
        fill();
        h.key(c.key);
        for (const Array<Array<int>>* entries : {&selectedPolygons, &selectedEdges, &selectedVertices}) {
            ASSERT_EQ(entries->size(), 1u);
            EXPECT_EQ((*entries)[0].empty(), entries != c.kept) << c.key;
        }
    }
    EXPECT_EQ(selectedObjects.size(), 1u);
}

TEST_F(EditorToolsGl, KeyCommandsActInTheMainViewOnly) {
    Object* a = mesh("first", FloatVector3d(0, 0, -10));
    // ctrl-s saves the level to its file and leaves the tool; s alone
    // switches to navigate and saves nothing.
    TempFolder folder;
    const std::string file = folder / "edited.kxl";
    h.scene.path.setRelative(String(file));
    editorFeed.messages.clear();
    editorFeed.types.clear();
    h.ctrlKey('s');
    EXPECT_EQ(activeTool(), "selectobjects");
    EXPECT_TRUE(std::filesystem::exists(file));
    ASSERT_EQ(editorFeed.messages.size(), 1u);
    EXPECT_EQ(editorFeed.messages[0], "Level saved successfully!");
    std::filesystem::remove(file);
    h.key('s');
    EXPECT_EQ(activeTool(), "navigate");
    EXPECT_FALSE(std::filesystem::exists(file));
    editorFeed.messages.clear();
    editorFeed.types.clear();

    h.ctrlKey('i');
    EXPECT_TRUE(editor.expertMode);
    h.ctrlKey('i');
    EXPECT_FALSE(editor.expertMode);

    // n draws normals, of the first selected object alone, or of none.
    h.key('n');
    EXPECT_TRUE(h.settings.normals);
    EXPECT_EQ(h.settings.normalsSolo, "");
    select(a);
    h.frame();
    EXPECT_EQ(h.settings.normalsSolo, "first");

    // b asks for the lightmap rebuild, which the next frame carries out.
    Key('b', 0, 0);
    h.frame();
    EXPECT_TRUE(renderLMMode);
    KeyUp('b', 0, 0);
    h.frame();
    EXPECT_FALSE(renderLMMode);
    EXPECT_TRUE(editorFeed.messages.empty());
    // With nothing selected the feed says why nothing was built.
    editor.clearSelection();
    h.key('b');
    ASSERT_EQ(editorFeed.messages.size(), 1u);
    EXPECT_EQ(editorFeed.messages[0], "Can't build lightmap, no object selected");
    EXPECT_EQ(editorFeed.types[0], 1);
    h.frame();
    EXPECT_TRUE(textAt(editorFeed.lowest)->visible);
    EXPECT_EQ(textAt(editorFeed.lowest)->caption, "Can't build lightmap, no object selected");
    editorFeed.messages.clear();
    editorFeed.types.clear();

    h.ctrlKey('b');
    EXPECT_TRUE(textAt(alertText)->visible);
    EXPECT_EQ(textAt(alertText)->caption, "Really build release version of project?");
    cancelCallback();

    // With a side window in charge the same keys do nothing (no request to close it is pending).
    editor.activeGui = "explorer";
    editor.pendingGui = "";
    h.ctrlKey('i');
    h.key('n');
    EXPECT_FALSE(editor.expertMode);
    EXPECT_TRUE(h.settings.normals);
    editor.activeGui = "main";
    h.key('n');
    EXPECT_FALSE(h.settings.normals);
}

TEST_F(EditorToolsGl, TheSoloLabelFollowsTheBottomEdgeWhateverHasTheInput) {
    editor.activeGui = "explorer";
    for (const auto& size : {std::pair<int, int>{640, 400}, {800, 600}}) {
        h.resize(size.first, size.second);
        h.frame();
        EXPECT_EQ(textAt(solomode)->pos.y, 70.0f - size.second) << "just above the bottom bar";
    }
    editor.activeGui = "main";
}

// Two visible levels: the editor's frame runs for each, its keys and windows
// once. A toggle run twice in a frame would undo itself.
TEST_F(EditorToolsGl, AKeyActsOnceWithTwoVisibleLevels) {
    Level other;
    loadedLevels.pushBack(&other);
    Object* a = mesh("a", FloatVector3d(0, 0, -10));
    select(a);
    h.key('o');
    EXPECT_EQ(editor.soloObjects.size(), 1u) << "solo begun, once";
    EXPECT_TRUE(textAt(solomode)->visible);
    h.key('o');
    EXPECT_TRUE(editor.soloObjects.empty());
    h.ctrlKey('e');
    EXPECT_EQ(editor.activeGui, "explorer") << "the window opened, and not closed again in the same frame";
    h.ctrlKey('e');
    EXPECT_EQ(editor.activeGui, "main");
    loadedLevels.erase(1);
    level = &h.scene;
}

// The camera at the origin looks down -z through a plain perspective of 90
// degrees: a point at (x, y, -10) shows at (400 + 30 x, -300 + 30 y) on the
// 800 x 600 window.
TEST_F(EditorToolsGl, TheMarqueeSelectsWhatShowsInsideIt) {
    h.settings.widescreenOn = false;
    h.scene.camera->pos = DoubleVector3d(0, 0, 0);
    h.scene.camera->rot = DoubleVector3d(0, 0, 0);
    h.scene.camera->freeze = true;  // the pointer's moves do not turn it
    Object* centre = mesh("centre", FloatVector3d(0, 0, -10));
    Object* left = mesh("left", FloatVector3d(-3, 0, -10));
    Object* right = mesh("right", FloatVector3d(3, 0, -10));
    Object* hidden = mesh("hidden", FloatVector3d(-1, 0, -10));
    hidden->visible = false;
    Light* lamp = static_cast<Light*>(h.scene.add("lamp", "pointlight").pointer);
    lamp->pos = FloatVector3d(-1, 1, -10);
    Panel* box = panelAt(marqueeBkg);

    select(right);
    h.moveTo(100, -100);
    h.press(GLUT_RIGHT_BUTTON);
    EXPECT_TRUE(editor.marqueeActive);
    EXPECT_TRUE(box->visible);
    EXPECT_EQ(box->pos.x, 100.0f);
    EXPECT_EQ(box->pos.y, -100.0f);
    h.moveTo(450, -500);
    EXPECT_EQ(box->scale.x, 350.0f);
    EXPECT_EQ(box->scale.y, 400.0f);
    h.release(GLUT_RIGHT_BUTTON);
    EXPECT_FALSE(editor.marqueeActive);
    EXPECT_FALSE(box->visible);
    EXPECT_EQ(selectedObjects, (Array<Object*>{centre, left}));
    EXPECT_EQ(selectedLights, (Array<Light*>{lamp}));
    EXPECT_EQ(selectedPolygons.size(), 2u);

    // Drawn from the bottom right to the top left, with shift held alone:
    // added.
    setModifierReader([] { return GLUT_ACTIVE_SHIFT; });
    specialFunc(GLUT_KEY_SHIFT_L, 0, 0);
    h.moveTo(700, -400);
    h.press(GLUT_RIGHT_BUTTON);
    h.moveTo(450, -200);
    h.release(GLUT_RIGHT_BUTTON);
    specialUpFunc(GLUT_KEY_SHIFT_L, 0, 0);
    setModifierReader(nullptr);
    h.frame();
    EXPECT_EQ(selectedObjects, (Array<Object*>{centre, left, right}));
    EXPECT_EQ(selectedEdges.size(), 3u);

    // Nothing inside: the selection stays.
    h.moveTo(100, -500);
    h.press(GLUT_RIGHT_BUTTON);
    h.moveTo(150, -550);
    h.release(GLUT_RIGHT_BUTTON);
    EXPECT_EQ(selectedObjects.size(), 3u);

    // Another tool draws none, and a release hides one whatever the tool.
    h.key('s');
    h.press(GLUT_RIGHT_BUTTON);
    EXPECT_FALSE(editor.marqueeActive);
    EXPECT_FALSE(box->visible);
    h.release(GLUT_RIGHT_BUTTON);
    h.key(' ');
    h.press(GLUT_RIGHT_BUTTON);
    h.key('s');
    EXPECT_TRUE(box->visible);
    h.release(GLUT_RIGHT_BUTTON);
    EXPECT_FALSE(box->visible);
}

}  // namespace
