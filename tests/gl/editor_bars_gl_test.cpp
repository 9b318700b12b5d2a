// The editor's button bars on the real frame: laid out from the window size,
// lit under the pointer with the tooltip beside it, the active tool tinted,
// presses on buttons kept from the 3D view, and a click running its action.

#include <gtest/gtest.h>

#include "editorButtons.hpp"
#include "editor_harness.hpp"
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
