// The editor's side windows driven frame by frame (editor_frame_support.hpp):
// the scene explorer, the new-object menu and the properties window, and the
// lightmap rebuild of the selection.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorExplorer.hpp"
#include "EditorNewObject.hpp"
#include "EditorProperties.hpp"
#include "SceneGraph.hpp"
#include "ScriptConsole.hpp"
#include "Text.hpp"
#include "editorLightmapRebuild.hpp"
#include "editorLightmapSizes.hpp"
#include "editor_frame_support.hpp"
#include "level_test_support.hpp"
#include "light.hpp"
#include "mouseMac.hpp"
#include "null.hpp"
#include "os_test_support.hpp"
#include "panel.hpp"

namespace {

// A level of the test's own as the current one, the working folder a scratch
// one (the windows write the lightmap-size file there), and the size table,
// the windows' flags and the mouse as each test found them.
class EditorWindows : public EditorFrameTest {
protected:
    void SetUp() override {
        EditorFrameTest::SetUp();
        mouse = Mouse();
        doDrawExplorer = newActive = propertiesVisible = lmTagWActive = lmTagHActive = false;
        renderLMMode = false;
    }
    void TearDown() override {
        mouse = Mouse();
        editor.activeGui = "main";
        EditorFrameTest::TearDown();
    }

    // A node for thing under parent.
    static SceneGraphNode& hang(SceneGraphNode& parent, int type, void* thing) {
        SceneGraphNode* node = new SceneGraphNode;
        node->address = ObjectAddress(type, thing);
        node->parent = &parent;
        parent.children.push_back(node);
        return *node;
    }
    // A frame with a left press (lDown) or release (lUp) set as the mouse's update leaves it.
    void mouseFrame(bool down, bool up) {
        frame(0.1, "", "", false);
        mouse.lDown = down;
        mouse.lUp = up;
    }

    ScratchLightmapSizes scratch;
    leveltest::CurrentLevel l;
};

TextPanel* explorerLine(size_t index) { return textAt(explorerPanels[index]); }

TEST_F(EditorWindows, ExplorerListsTheTreeIndentedByDepthAndColouredBySelection) {
    frame(0.1, "e", "e", true);
    editor.drawExplorer();
    ASSERT_TRUE(doDrawExplorer);
    EXPECT_TRUE(panelAt(explorerFade)->visible);
    EXPECT_EQ(explorerLine(0)->caption, "Scene Root");
    EXPECT_EQ(explorerLine(0)->pos.x, 300);
    EXPECT_EQ(explorerLine(0)->pos.y, -85) << "below the top bar and the view's title";

    Object wall, hiddenWall;
    wall.name = "wall";
    hiddenWall.name = "hidden";
    hiddenWall.visible = false;
    NullObject pivot;
    pivot.name = "pivot";
    pivot.visible = false;
    Light lamp;
    lamp.name = "lamp";
    Panel sign;
    sign.name = "sign";
    SceneGraphNode& root = l.scene.sceneGraph.root;
    SceneGraphNode& wallNode = hang(root, OBJECT_MESH, &wall);
    SceneGraphNode& pivotNode = hang(wallNode, OBJECT_NULL, &pivot);
    hang(pivotNode, OBJECT_LIGHT, &lamp);
    hang(root, OBJECT_MESH, &hiddenWall);
    hang(root, OBJECT_PANEL, &sign);
    hang(root, OBJECT_POINT, nullptr);  // a kind the explorer does not name
    selectedObjects.push_back(&hiddenWall);
    selectedLights.push_back(&lamp);
    frame();
    editor.drawExplorer();

    const float line = static_cast<float>(text.leading(-1) + 2);
    const Color white(1, 1, 1, 1), grey(0.5f, 0.5f, 0.5f, 1), red(1, 0, 0, 1);
    const struct {
        const char* caption;
        int depth;
        Color color;
    } expected[] = {
        {"Scene Root", 0, white}, {"wall", 1, white}, {"pivot", 2, grey},
        {"lamp", 3, red},         {"hidden", 1, red},  // red wins over grey
        {"sign", 1, white},       {"", 1, white},
    };
    ASSERT_GE(explorerPanels.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        const TextPanel* t = explorerLine(i);
        EXPECT_EQ(t->caption, expected[i].caption) << i;
        EXPECT_EQ(t->pos.x, 300 + 20 * expected[i].depth) << i;
        EXPECT_EQ(t->pos.y, -85 - line * static_cast<float>(i)) << i;
        EXPECT_EQ(t->color, expected[i].color) << i;
        EXPECT_TRUE(t->visible) << i;
        EXPECT_EQ(t->pos.z, 91) << i;
    }

    // The tree shrinks: the lines past its end stay as they were until the window closes.
    root.children.erase(1);  // the hidden wall
    root.children.erase(1);  // the sign
    root.children.erase(1);  // the point
    frame();
    editor.drawExplorer();
    EXPECT_EQ(explorerLine(5)->caption, "sign");
    EXPECT_TRUE(explorerLine(6)->visible);
    frame(0.1, "e", "e", true);
    editor.drawExplorer();
    EXPECT_FALSE(doDrawExplorer);
    for (const ObjectAddress& address : explorerPanels) EXPECT_FALSE(textAt(address)->visible);
    EXPECT_FALSE(panelAt(explorerFade)->visible);
}

TEST_F(EditorWindows, ExplorerClickSelectsOnlyTheThingOfAMeshLightOrNullLine) {
    Object wall;
    wall.name = "wall";
    NullObject pivot;
    Light lamp;
    Panel sign;
    SceneGraphNode& root = l.scene.sceneGraph.root;
    hang(root, OBJECT_MESH, &wall);
    hang(root, OBJECT_NULL, &pivot);
    hang(root, OBJECT_LIGHT, &lamp);
    hang(root, OBJECT_PANEL, &sign);
    Object other;
    Light otherLamp;
    NullObject otherPivot;

    const struct {
        const char* what;
        size_t line;
        size_t objects, nulls, lights;  // selected after the click
    } cases[] = {
        {"the mesh", 1, 1, 0, 0}, {"the null", 2, 0, 1, 0},  {"the light", 3, 0, 0, 1},
        {"the root", 0, 1, 1, 1}, {"the panel", 4, 1, 1, 1},
    };
    frame(0.1, "e", "e", true);
    editor.drawExplorer();
    for (const auto& c : cases) {
        selectedObjects.push_back(&other);
        selectedLights.push_back(&otherLamp);
        selectedNulls.push_back(&otherPivot);
        for (Array<Array<int>>* perObject : {&selectedPolygons, &selectedEdges, &selectedVertices})
            perObject->push_back(Array<int>{1});
        explorerLine(c.line)->mouseover = true;
        mouseFrame(false, true);
        editor.drawExplorer();
        explorerLine(c.line)->mouseover = false;
        EXPECT_EQ(selectedObjects.size(), c.objects) << c.what;
        EXPECT_EQ(selectedNulls.size(), c.nulls) << c.what;
        EXPECT_EQ(selectedLights.size(), c.lights) << c.what;
        if (c.line == 1) {
            EXPECT_EQ(selectedObjects[0], &wall);
            for (Array<Array<int>>* perObject : {&selectedPolygons, &selectedEdges, &selectedVertices}) {
                ASSERT_EQ(perObject->size(), 1u);
                EXPECT_TRUE((*perObject)[0].empty());
            }
        }
        editor.clearSelection();
    }
}

TEST_F(EditorWindows, NewObjectMenuClosesOnItsKeysAndStaysTheActiveWindow) {
    EXPECT_EQ(textAt(newTypes)->caption, newTypesHelp);
    EXPECT_EQ(textAt(newTypes)->pos.z, 92);
    const struct {
        const char* key;
        bool ctrl;
        bool closes;
    } cases[] = {
        {"c", false, true}, {"s", false, true}, {"l", false, true},  {"g", false, true},
        {"x", true, true},  {"c", true, false}, {"x", false, false},
    };
    for (const auto& c : cases) {
        EditorFrameTest::SetUp();
        EditedLevel edited;
        frame(0.1, "n", "n", true);
        editor.drawNew();
        ASSERT_TRUE(newActive);
        frame(0.1, c.key, c.key, c.ctrl);
        editor.drawNew();
        EXPECT_EQ(newActive, !c.closes) << c.key << (c.ctrl ? " with ctrl" : "");
        // c, s, l and g each create a cube, spotlight, light or grid; ctrl-x creates nothing.
        const bool creates = c.closes && !c.ctrl;
        EXPECT_EQ(edited.scene.objects.size() + edited.scene.lights.size(), creates ? 1u : 0u) << c.key;
        for (const ObjectAddress* element : {&newFade, &newTypesBkg, &newTypes})
            EXPECT_EQ(c.closes,
                      !(element->type == OBJECT_PANEL ? panelAt(*element)->visible : textAt(*element)->visible))
                << c.key;
        EXPECT_EQ(editor.activeGui, "new") << c.key;
    }
    // After an action: ctrl-n closes the still-active window, a further one opens the menu.
    EditorFrameTest::SetUp();
    frame(0.1, "n", "n", true);
    editor.drawNew();
    frame(0.1, "x", "x", true);
    editor.drawNew();
    frame(0.1, "n", "n", true);
    editor.drawNew();
    EXPECT_FALSE(newActive);
    EXPECT_EQ(editor.activeGui, "main");
    frame(0.1, "n", "n", true);
    editor.drawNew();
    EXPECT_TRUE(newActive);
}

// The properties window open on one selected mesh named "wall".
class PropertiesWindow : public EditorWindows {
protected:
    void SetUp() override {
        EditorWindows::SetUp();
        wall.name = "wall";
        l.scene.path = Path("castle.kxl");
        selectedObjects.push_back(&wall);
        frame(0.1, "d", "d", true);
        editor.drawProperties();
    }
    // One frame with the keys typed, then the window's step.
    void type(const std::string& keys) {
        frame(0.1, keys, keys, false);
        editor.drawProperties();
    }
    Object wall;
};

TEST_F(PropertiesWindow, ShowsTheSelectedMeshWithTheDefaultSize) {
    ASSERT_TRUE(propertiesVisible);
    EXPECT_EQ(textAt(lmTagW)->caption, "256");
    EXPECT_EQ(textAt(lmTagH)->caption, "256");
    EXPECT_EQ(textAt(lmTag)->caption, "Lightmap Size:");
    EXPECT_EQ(textAt(propStatic)->caption, "Static");
    EXPECT_TRUE(panelAt(propertiesFade)->visible);
    // The size row sits at the bottom of the window, above the bottom bar and the solo label.
    EXPECT_EQ(textAt(lmTagW)->pos.y, 105.0f - static_cast<float>(conf->currentHeight));
    EXPECT_EQ(panelAt(lmTagHBkgTop)->pos.y, 106.0f - static_cast<float>(conf->currentHeight));
    EXPECT_FALSE(panelAt(propCollideChecked)->visible);

    // A second mesh selected (by a bar's command or a script): the window
    // closes and gives the input back rather than stay open showing nothing.
    Object other;
    selectedObjects.push_back(&other);
    type("");
    EXPECT_FALSE(propertiesVisible);
    EXPECT_EQ(editor.activeGui, "main");
    EXPECT_FALSE(panelAt(propertiesFade)->visible);
    EXPECT_FALSE(textAt(lmTagW)->visible);
}

TEST_F(PropertiesWindow, TypedDigitsBuildTheActiveSide) {
    const struct {
        const char* what;
        std::vector<std::string> frames;
        int width;
        bool console;  // the keys are typed into the shown script console
    } cases[] = {
        {"one digit a frame", {"5", "1", "2"}, 512, false},
        {"all in one frame", {"512"}, 512, false},
        {"backspace drops the last digit", {"5", "1", "2", "\b"}, 51, false},
        {"backspace on one digit", {"7", "\b"}, 0, false},
        {"typed into the console", {"5", "\r"}, 0, true},
        {"4096 is taken, a further digit refused", {"4", "0", "9", "6", "1"}, 4096, false},
    };
    for (const auto& c : cases) {
        lmSizes["wall"] = IntVector2d{0, 32};
        lmTagWActive = true;
        console()->visible = c.console;
        for (const std::string& keys : c.frames) type(keys);
        console()->visible = false;
        EXPECT_EQ(lmSizes["wall"].x, c.width) << c.what;
        EXPECT_EQ(lmSizes["wall"].y, 32) << c.what;
        EXPECT_TRUE(lmTagWActive) << c.what;
    }
    // The field shows the width of before the frame's typing.
    EXPECT_EQ(textAt(lmTagW)->caption, "4096");
    EXPECT_EQ(panelAt(lmTagWBkgTop)->color, Color(0.2f, 0.4f, 0.2f, 1));
}

TEST_F(PropertiesWindow, EnterOrAPressCommitsPowersOfTwoToTheFile) {
    lmSizes["wall"] = IntVector2d{0, 64};
    lmTagWActive = true;
    type("300\r");
    EXPECT_EQ(lmSizes["wall"].x, 512) << "typed before the enter in the same frame";
    EXPECT_FALSE(lmTagWActive);
    std::ostringstream expected;
    writeLightmapSizes(expected, lmSizes);
    EXPECT_EQ(readFile("castle_lightmapsizes.dat"), expected.str());

    // A press commits first; the pressed field's callback then makes it active.
    lmTagHActive = true;
    type("\b");
    EXPECT_EQ(lmSizes["wall"].y, 6);
    mouseFrame(true, false);
    editor.drawProperties();
    EXPECT_FALSE(lmTagHActive);
    EXPECT_FALSE(lmTagWActive);
    EXPECT_EQ(lmSizes["wall"].y, 16);
    panelAt(lmTagWBkgTop)->mouseLDownCallback();
    EXPECT_TRUE(lmTagWActive);
    EXPECT_FALSE(lmTagHActive);
    EXPECT_EQ(panelAt(lmTagHBkgTop)->color, Color(0.2f, 0.3f, 0.2f, 1));
}

TEST_F(PropertiesWindow, BoxesToggleTheFlagsOfTheMesh) {
    Object other;
    Array<Object*>& collide = l.scene.collideObjects;
    wall.collide = true;
    collide = {&other, &wall, &other, &wall};
    panelAt(propCollideBkg)->mouseLUpCallback();
    EXPECT_FALSE(wall.collide);
    EXPECT_EQ(collide, (Array<Object*>{&other, &other, &wall}));
    panelAt(propCollideBkg)->mouseLUpCallback();
    EXPECT_TRUE(wall.collide);
    EXPECT_EQ(collide, (Array<Object*>{&other, &other, &wall, &wall}));

    wall.flags = OBJECT_FLAG_STATIC | OBJECT_FLAG_VISIBLE;
    type("");
    EXPECT_TRUE(panelAt(propStaticChecked)->visible);
    panelAt(propStaticBkg)->mouseLUpCallback();
    type("");
    EXPECT_EQ(wall.flags, OBJECT_FLAG_VISIBLE);
    EXPECT_FALSE(panelAt(propStaticChecked)->visible);

    panelAt(noclipBkg)->mouseLUpCallback();
    EXPECT_TRUE(wall.noclip);
    EXPECT_EQ(wall.flags, OBJECT_FLAG_VISIBLE | OBJECT_FLAG_NOCLIP);
    type("");
    EXPECT_TRUE(panelAt(noclipChecked)->visible);
    EXPECT_TRUE(panelAt(propCollideChecked)->visible);
}

// The bakes the rebuild asked for, by mesh name and size.
std::vector<std::string> bakes;
bool recordBake(Object* mesh, int width, int height) {
    bakes.push_back(std::string(mesh->name) + " " + std::to_string(width) + "x" + std::to_string(height));
    return true;
}

// The back-quote key shows and hides the editor in every frame however long it has run: the frame number
// scripts read, a float, stops growing after 2^24 frames (hours at an unlimited rate).
TEST_F(EditorWindows, BackquoteTogglesTheEditorPastTwoToTheTwentyFourFrames) {
    const bool shown = editor.visible;
    const EngineTime savedClock = engineTime;
    engineTime.frame = 16777216.0f;
    for (int i = 1; i <= 3; ++i) {
        frame(1.0 / 60, "`", "`", false);
        engineTime.perFrame();
        editor.draw();
        EXPECT_EQ(editor.visible, i % 2 == 1 ? !shown : shown) << "frame " << i;
    }
    editor.visible = shown;
    engineTime = savedClock;
}

TEST_F(EditorWindows, RebuildBakesEverySelectedMeshAtItsSize) {
    bool (*saved)(Object*, int, int) = bakeMeshLightmap;
    bakeMeshLightmap = recordBake;
    bakes.clear();
    renderLMMode = true;
    editor.rebuildSelectedLightmaps();
    EXPECT_TRUE(bakes.empty());
    EXPECT_FALSE(renderLMMode);

    Object wall, floor;
    wall.name = "wall";
    floor.name = "floor";
    lmSizes["floor"] = IntVector2d{64, 32};
    selectedObjects = {&wall, &floor};
    // Asked for, then the editor hidden: the next pass still bakes.
    renderLMMode = true;
    editor.visible = false;
    editor.draw();
    EXPECT_EQ(bakes, (std::vector<std::string>{"wall 256x256", "floor 64x32"}));
    EXPECT_FALSE(renderLMMode);
    EXPECT_EQ(lmSizes["wall"].x, 256);
    EXPECT_EQ(lmSizes["wall"].y, 256);
    bakeMeshLightmap = saved;
}

}  // namespace
