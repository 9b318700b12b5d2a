// The editor's button bars on the real frame: laid out from the window size,
// lit under the pointer with the tooltip beside it, the active tool tinted,
// presses on buttons kept from the 3D view, and a click running its action.

#include <gtest/gtest.h>

#include <initializer_list>

#include "EditorAlerts.hpp"
#include "editorButtons.hpp"
#include "editor_harness.hpp"
#include "objects.hpp"
#include "panel.hpp"
#include "textpanel.hpp"

namespace {

Panel* at(const Array<ObjectAddress>& list, size_t n) { return panelAt(list[n]); }

class EditorBarsGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!h.ready()) GTEST_SKIP() << "no display";
        editor.expertMode = false;
        editor.activeGui = "main";
        editor.forceActive("selectobjects", "main");
        editorButtonDownHack = false;
        h.moveTo(400, -300);  // over no button
    }
    // The selection lets go of the meshes the harness's level takes with it.
    void TearDown() override { editor.clearSelection(); }
    EditorHarness h;
};

TEST_F(EditorBarsGl, BarsFollowTheWindowSize) {
    h.resize(640, 400);
    h.frame();
    EXPECT_EQ(panelAt(editorRightBkg)->pos.x, 590.0f);
    EXPECT_EQ(panelAt(editorTopBkg)->scale.x, 540.0f);
    EXPECT_EQ(panelAt(editorBottomBkg)->scale.x, 540.0f);
    EXPECT_EQ(panelAt(editorBottomBkg)->pos.y, -350.0f);
    for (size_t n = 0; n < buttonsR.size(); ++n) {
        EXPECT_EQ(at(buttonsR, n)->pos.x, 590.0f);
        EXPECT_EQ(at(buttonsRB, n)->pos.x, 592.0f);
        EXPECT_EQ(at(buttonsRI, n)->pos.x, 592.0f);
    }
    for (size_t n = 0; n < buttonsB.size(); ++n) {
        EXPECT_EQ(at(buttonsB, n)->pos.y, -350.0f);
        EXPECT_EQ(at(buttonsBB, n)->pos.y, -352.0f);
    }
    // The window buttons after the gap stack upwards from the bottom edge.
    for (size_t n = 9; n < buttonsL.size(); ++n) {
        const float face = -352.0f + 50.0f * static_cast<float>(n - 9);
        EXPECT_EQ(at(buttonsLB, n)->pos.y, face) << n;
        EXPECT_EQ(at(buttonsL, n)->pos.y, face + 2) << n;
    }
    EXPECT_EQ(at(buttonsLB, 0)->pos.y, -2.0f);  // the tools keep their places
    h.resize(EditorHarness::startWidth, EditorHarness::startHeight);
}

TEST_F(EditorBarsGl, HoveredButtonLightsAndShowsItsTextBesideThePointer) {
    struct Case {
        float x, y;  // the pointer, over a button
        const char* text;
        bool leftHalf, lifted;
    };
    const Case cases[] = {
        {20, -20, "Navigate [s]", true, false},           // left bar, first button
        {775, -20, "Add Cube [ctrl-n c]", false, false},  // right bar, first button
        {75, -575, "Frame Selected [f]", true, true},     // bottom bar, near the edge
        {725, -575, "Top Camera [3]", false, true},       // bottom bar, right half
    };
    for (const Case& c : cases) {
        h.moveTo(c.x, c.y);
        h.frame();  // the bars read the hover flags of the frame before
        const Panel* box = panelAt(tooltipBkg);
        const TextPanel* text = textAt(tooltipText);
        ASSERT_TRUE(box->visible && text->visible) << c.text;
        EXPECT_EQ(text->caption, c.text);
        const float tw = text->scale.x;
        EXPECT_EQ(box->scale.x, tw + 10) << c.text;
        EXPECT_EQ(box->pos.x, c.leftHalf ? c.x + 30 : c.x - 40 - tw) << c.text;
        EXPECT_EQ(text->pos.x, c.leftHalf ? c.x + 35 : c.x - 40 - tw) << c.text;
        const float lift = c.lifted ? 60.0f : 0.0f;
        EXPECT_EQ(box->pos.y, c.y - 30 + lift) << c.text;
        EXPECT_EQ(text->pos.y, c.y - 32 + lift) << c.text;
    }
    h.moveTo(400, -300);
    h.frame();
    EXPECT_FALSE(panelAt(tooltipBkg)->visible);
}

TEST_F(EditorBarsGl, TheActiveToolIsTintedAndKeepsItsTintUnderThePointer) {
    editor.forceActive("translate", "main");
    h.frame();
    const size_t translate = 5, rotate = 6;
    EXPECT_EQ(at(buttonsLB, translate)->color, Color(0.2f, 0.2f, 0.9f, 1));
    EXPECT_EQ(at(buttonsLI, translate)->color, Color(0.8f, 0.8f, 1, 1));
    EXPECT_EQ(at(buttonsLB, rotate)->color, Color(0.4f, 0.4f, 0.4f, 1));
    EXPECT_EQ(at(buttonsLI, rotate)->color, Color(1, 1, 1, 1));
    h.moveTo(20, -2 - 50.0f * translate - 20);
    h.frame();
    EXPECT_EQ(at(buttonsLB, translate)->color, Color(0.6f, 0.6f, 0.6f, 1));
    EXPECT_EQ(at(buttonsLI, translate)->color, Color(0.8f, 0.8f, 1, 1));
}

TEST_F(EditorBarsGl, APressOnAButtonOrTheLeftBarIsKeptFromTheView) {
    struct Case {
        const char* what;
        float x, y;
        bool kept;
    };
    // Tall enough for a stretch of the left bar between its tools and its
    // windows where only the background lies.
    h.resize(800, 900);
    const Case cases[] = {
        {"a left bar button", 20, -20, true},
        {"the left bar's background", 25, -550, true},
        {"the top bar's background", 700, -25, false},
        {"the 3D view", 400, -300, false},
    };
    for (const Case& c : cases) {
        h.moveTo(c.x, c.y);
        h.press();
        EXPECT_EQ(editorButtonDownHack, c.kept) << c.what;
        h.moveTo(400, -300);  // dragged into the view: still kept
        EXPECT_EQ(editorButtonDownHack, c.kept) << c.what;
        h.release();
        EXPECT_FALSE(editorButtonDownHack) << c.what;
    }
    h.resize(EditorHarness::startWidth, EditorHarness::startHeight);
}

// The left bar's tool buttons, in their order, with their tools.
const char* const toolButtons[] = {"navigate",       "selectobjects", "selectedges", "selectpolygons",
                                   "selectvertices", "translate",     "rotate",      "scale"};

void clickToolButton(EditorHarness& h, const char* tool) {
    for (size_t n = 0; n < 8; ++n)
        if (String(toolButtons[n]) == tool) h.click(25, -25 - 50.0f * static_cast<float>(n));
}

// A mesh of the harness's level whose triangles face the camera looking
// down -z.
Object* facingMesh(EditorHarness& h, const char* name, std::initializer_list<FloatVector3d> corners) {
    Object* made = static_cast<Object*>(h.scene.add(name, "mesh").pointer);
    for (const FloatVector3d& corner : corners) {
        Vertex v;
        v.pos = corner;
        v.normal = FloatVector3d(0, 0, 1);
        made->addVertex(v);
    }
    made->setVertexCount(static_cast<int>(corners.size()));
    made->update();
    return made;
}

TEST_F(EditorBarsGl, ToolButtonsChooseTheirToolAsTheirKeysDo) {
    for (const char* tool : toolButtons) {
        h.key('v');  // another tool first, and its help
        if (String(tool) == "translate") h.key('c');
        clickToolButton(h, tool);
        h.frame();  // the action ran in the release frame's picking; the help reaches the panel next
        EXPECT_EQ(editor.activeTools["main"], tool);
        const String help =
            String(tool) == "selectpolygons" ? "Select Tool\n\nmouse-l : Select Polygons" : String(toolHelpText(tool));
        EXPECT_EQ(toolCommandsStart, help) << tool;
        EXPECT_EQ(textAt(toolCommands)->caption, help) << tool;
        // A tap of the tool's own key later keeps it: no earlier tool to spring back to.
        EXPECT_EQ(editor.previousTools["main"], "") << tool;
    }
}

// A triangle picked with the polygon tool, then the vertex tool chosen from
// the bar and a corner picked: a drag with the translate tool (from the bar
// too) moves that corner alone, not the triangle picked before.
TEST_F(EditorBarsGl, AVertexToolChosenFromTheBarDragsItsVertexAlone) {
    h.plainCamera();
    h.scene.camera->freeze = true;
    // Corners (-2, -2), (2, -2), (0, 2) at depth -10: on the 800 x 600 window
    // they show at (340, -360), (460, -360) and (400, -240).
    Object* tri = facingMesh(h, "tri", {{-2, -2, -10}, {2, -2, -10}, {0, 2, -10}});
    h.click(400, -330);  // select-objects: the triangle
    ASSERT_EQ(selectedObjects.size(), 1u);
    clickToolButton(h, "selectpolygons");
    h.click(400, -330);
    ASSERT_EQ(selectedPolygons[0], Array<int>{0});
    clickToolButton(h, "selectvertices");
    EXPECT_TRUE(selectedPolygons[0].empty()) << "the triangle picked with the other tool let go";
    h.click(400, -240);
    ASSERT_EQ(selectedVertices[0], Array<int>{2});
    clickToolButton(h, "translate");
    EXPECT_EQ(editor.activeTools["main"], "translate");
    h.moveTo(400, -300);
    h.press();
    h.moveTo(480, -300);  // a tenth of the window: 5 units along x
    h.release();
    EXPECT_NEAR(tri->getVertexRaw(2).pos.x, 5, 1e-4);
    EXPECT_EQ(tri->getVertexRaw(0).pos.x, -2);
    EXPECT_EQ(tri->getVertexRaw(1).pos.x, 2);

    // Select-objects from the bar: the triangle stays selected, its corner
    // no longer (a drag moves it whole).
    clickToolButton(h, "selectobjects");
    EXPECT_EQ(selectedObjects, Array<Object*>{tri});
    EXPECT_TRUE(selectedVertices[0].empty());
}

// A click on the editor's help text, the view's title or the message feed
// lying over a mesh belongs to them: nothing behind them is picked.
TEST_F(EditorBarsGl, AClickOnALabelOverTheViewPicksNothingBehindIt) {
    h.plainCamera();
    h.scene.camera->freeze = true;
    // Two triangles at depth -5, far wider than the view.
    Object* wall = facingMesh(
        h, "wall", {{-50, -50, -5}, {50, -50, -5}, {50, 50, -5}, {-50, -50, -5}, {50, 50, -5}, {-50, 50, -5}});
    editor.editorWarning("A message in the feed");
    h.frame();
    const struct {
        const char* what;
        const ObjectAddress* label;
    } labels[] = {{"the tool help", &toolCommands}, {"the view's title", &viewTitle}, {"the feed", &editorFeed.lowest}};
    for (const auto& l : labels) {
        const TextPanel* t = textAt(*l.label);
        ASSERT_TRUE(t->visible) << l.what;
        h.click(t->screenPos.x + t->screenSize.x / 2, t->screenPos.y - t->screenSize.y / 2);
        EXPECT_TRUE(selectedObjects.empty()) << l.what;
    }
    h.click(200, -400);
    EXPECT_EQ(selectedObjects, Array<Object*>{wall}) << "the wall itself";
}

TEST_F(EditorBarsGl, ExpertModeButtonHidesTheBars) {
    // "Expert Mode" is the bottom bar's eleventh button.
    h.click(50 * 10 + 75, 25 - EditorHarness::startHeight);
    EXPECT_TRUE(editor.expertMode);
    h.frame();  // the action ran in the release frame's picking, after the bars
    EXPECT_FALSE(panelAt(editorBottomBkg)->visible);
    EXPECT_FALSE(at(buttonsBB, 10)->visible);
    EXPECT_TRUE(textAt(viewTitle)->visible);
    editor.expertMode = false;
    h.frame();
    EXPECT_TRUE(at(buttonsBB, 10)->visible);
}

}  // namespace
