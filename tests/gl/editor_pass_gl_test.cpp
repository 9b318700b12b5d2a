// The editor's frame on the engine's real frame: the back-quote key hides
// and shows it, its chrome follows the window, it takes the cursor over while
// shown, and a window key reaches the state machine through the callbacks.

#include <gtest/gtest.h>

#include "EditorAlerts.hpp"
#include "editor_harness.hpp"
#include "line.hpp"
#include "panel.hpp"
#include "textpanel.hpp"

namespace {

bool gridShown() {
    for (const ObjectAddress& line : editor.gridLines)
        if (!static_cast<Line3d*>(line.pointer)->visible) return false;
    return true;
}

// What a shown editor shows, element by element.
void expectShown(bool shown) {
    EXPECT_EQ(gridShown(), shown);
    EXPECT_EQ(textAt(viewTitle)->visible, shown);
    EXPECT_EQ(textAt(toolCommands)->visible, shown);
    for (const ObjectAddress* background : {&editorLeftBkg, &editorRightBkg, &editorTopBkg, &editorBottomBkg})
        EXPECT_EQ(panelAt(*background)->visible, shown) << panelAt(*background)->name;
}

bool bright(overlaygl::Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; }
// The title is white at half opacity.
bool lit(overlaygl::Rgb p) { return p.r > 80 && p.g > 80 && p.b > 80; }
bool barGrey(overlaygl::Rgb p) { return p.r > 40 && p.r < 62 && p.g > 40 && p.g < 62 && p.b > 40 && p.b < 62; }

TEST(EditorPassGl, BackQuoteReleaseHidesTheEditorAndTheNextShowsIt) {
    EditorHarness h;
    if (!h.ready()) GTEST_SKIP() << "no display";
    h.frame();
    expectShown(true);
    EditorHarness::Shot shown = h.shot();
    // The title, and the right bar's background below its buttons.
    const TextPanel* title = textAt(viewTitle);
    const int titleLeft = static_cast<int>(title->pos.x), titleRight = static_cast<int>(title->pos.x + title->scale.x);
    EXPECT_GT(shown.count(titleLeft, -60, titleRight, -60 - static_cast<int>(title->scale.y), lit), 20);
    EXPECT_GT(shown.count(755, -320, 795, -500, barGrey), 1500);

    h.key('`');  // the release hides
    EXPECT_FALSE(editor.visible);
    EXPECT_TRUE(editor.hidingFrame);
    EXPECT_EQ(editor.pendingGui, "main");
    expectShown(false);
    h.frame();
    EXPECT_FALSE(editor.hidingFrame);
    EditorHarness::Shot hidden = h.shot();
    EXPECT_EQ(hidden.count(titleLeft, -60, titleRight, -60 - static_cast<int>(title->scale.y), lit), 0);
    EXPECT_EQ(hidden.count(755, -320, 795, -500, barGrey), 0);

    h.key('`');
    EXPECT_TRUE(editor.visible);
    EXPECT_FALSE(editor.hidingFrame);
    expectShown(true);
}

TEST(EditorPassGl, HidingFromLuaMakesNoHidingFrame) {
    EditorHarness h;
    if (!h.ready()) GTEST_SKIP() << "no display";
    h.frame();
    editor.visible = false;  // as editor.visible = false from a script
    h.frame();
    EXPECT_FALSE(editor.hidingFrame);
    expectShown(false);
}

TEST(EditorPassGl, TwoVisibleLevelsToggleTheEditorOncePerFrame) {
    EditorHarness h;
    if (!h.ready()) GTEST_SKIP() << "no display";
    Level second;
    second.visible = true;
    loadedLevels.pushBack(&second);
    h.key('`');
    EXPECT_FALSE(editor.visible);
    EXPECT_TRUE(editor.hidingFrame);
    h.key('`');
    EXPECT_TRUE(editor.visible);
    loadedLevels.pop_back();
}

TEST(EditorPassGl, TitleAndHelpFollowTheWindowAndExpertMode) {
    EditorHarness h;
    if (!h.ready()) GTEST_SKIP() << "no display";
    TextPanel* title = textAt(viewTitle);
    TextPanel* help = textAt(toolCommands);
    struct Case {
        int width, height;
        bool expert;
    };
    for (const Case& c : {Case{800, 600, false}, Case{640, 400, false}, Case{640, 400, true}}) {
        h.resize(c.width, c.height);
        editor.expertMode = c.expert;
        h.frame();
        EXPECT_FLOAT_EQ(title->pos.x, c.width * 0.5f - 0.5f * title->scale.x);
        EXPECT_FLOAT_EQ(help->pos.x, static_cast<float>(c.width - (c.expert ? 10 : 60)));
        EXPECT_FLOAT_EQ(textAt(stickyToolCommands)->pos.x, help->pos.x);
        EXPECT_TRUE(title->visible && help->visible);
        EXPECT_EQ(panelAt(editorLeftBkg)->visible, !c.expert);
    }
    EXPECT_FALSE(panelAt(tooltipBkg)->visible);
    editor.expertMode = false;
    EXPECT_EQ(help->caption, toolCommandsStart);

    // The help text turns black under the pointer (the picking of the frame
    // before marks it).
    help->mouseover = true;
    h.frame();
    EXPECT_EQ(help->color.r, 0.0f);
    EXPECT_EQ(help->color.a, 0.5f);
}

TEST(EditorPassGl, TheShownEditorDrawsItsOwnWhiteCursorAndGivesTheGamesBack) {
    EditorHarness h;
    if (!h.ready()) GTEST_SKIP() << "no display";
    h.key('`');  // hidden: whatever an earlier test left saved goes back
    // The game's cursor: hidden, red, untextured, small.
    mouse.visible = false;
    mouse.color = FloatVector4d(1, 0, 0, 1);
    mouse.cursorTexture = -1;
    mouse.cursorSize = FloatVector2d(10, 10);
    h.key('`');
    h.moveTo(600, -450);
    ASSERT_NE(mousetexid, -1);
    // After the frame the game's visibility and colour are back, the editor's
    // texture and size stay.
    EXPECT_FALSE(mouse.visible);
    EXPECT_EQ(mouse.color.x, 1.0f);
    EXPECT_EQ(mouse.color.y, 0.0f);
    EXPECT_EQ(mouse.cursorTexture, mousetexid);
    EXPECT_EQ(mouse.cursorSize.x, 32.0f);
    EXPECT_EQ(mouse.cursorSize.y, 32.0f);
    // Drawn white at the pointer.
    EXPECT_GT(h.shot().count(600, -450, 631, -481, bright), 40);

    // Hidden: the game's untextured red cursor comes back, at its own size
    // (the game shows it meanwhile).
    mouse.visible = true;
    h.key('`');
    EXPECT_EQ(mouse.cursorTexture, -1);
    EXPECT_EQ(mouse.cursorSize.x, 10.0f);
    const auto red = [](overlaygl::Rgb p) { return p.r > 200 && p.g < 50 && p.b < 50; };
    EXPECT_EQ(h.shot().count(595, -445, 620, -470, red), 100);
    h.key('`');
}

TEST(EditorPassGl, CtrlDWithNothingSelectedPostsTheRefusal) {
    EditorHarness h;
    if (!h.ready()) GTEST_SKIP() << "no display";
    editor.clearSelection();
    editor.activeGui = "main";
    editorFeed.messages.clear();
    editorFeed.types.clear();
    h.ctrlKey('d');
    ASSERT_EQ(editorFeed.messages.size(), 1u);
    EXPECT_EQ(editorFeed.messages[0], "Can't Edit Properties, No Object Selected");
    EXPECT_EQ(editor.activeGui, "main");
    EXPECT_EQ(console()->messages.back().text, "Editor Error: Can't Edit Properties, No Object Selected");
    editorFeed.messages.clear();
    editorFeed.types.clear();
}

}  // namespace
