// The script editor on the real frame: ctrl-r shows the main script in the
// text box with its name and "Save And Run", typing edits the editor's text,
// ctrl and "+" switch the box's font, and a closed window takes no keys.

#include <gtest/gtest.h>

#include "EditorScript.hpp"
#include "EditorTextbox.hpp"
#include "editor_harness.hpp"
#include "panel.hpp"
#include "textpanel.hpp"

namespace {

class EditorScriptGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!h.ready()) GTEST_SKIP() << "no display";
        h.restartEditor();
        savedText = editor.mainScriptText;
        savedName = editor.mainScriptName;
        editor.mainScriptText = "x = 1\n";
        editor.mainScriptName = "main.lua";
        textbox.cursor = 0;
    }
    void TearDown() override {
        if (!h.ready()) return;
        h.key('`');
        h.key('`');
        editor.mainScriptText = savedText;
        editor.mainScriptName = savedName;
    }
    // ctrl and "+": the window's font switch.
    void ctrlPlus() {
        setModifierReader([] { return GLUT_ACTIVE_CTRL; });
        Key('+', 0, 0);
        h.frame();
        KeyUp('+', 0, 0);
        h.frame();
        setModifierReader(nullptr);
    }

    EditorHarness h;
    String savedText, savedName;
};

TEST_F(EditorScriptGl, ShowsTheMainScriptAndEditsItWhileOpen) {
    ASSERT_NE(editor.smallFont, -1) << "the build makes editorMonoSmall.kxf";
    ASSERT_NE(editor.largeFont, -1) << "the build makes editorMonoLarge.kxf";
    h.ctrlKey('r');
    ASSERT_TRUE(scriptVisible);
    EXPECT_EQ(editor.activeGui, "script");
    EXPECT_EQ(textbox.target, &editor.mainScriptText);
    for (const ObjectAddress* element : {&mainScriptSelector, &saveAndRun, &textbox.textPanel})
        EXPECT_TRUE(textAt(*element)->visible);
    EXPECT_TRUE(panelAt(scriptFade)->visible);
    EXPECT_EQ(textAt(mainScriptSelector)->caption, "main.lua");
    EXPECT_EQ(textAt(textbox.textPanel)->fontIndex, editor.largeFont);

    h.key('a');
    h.key(13);
    EXPECT_EQ(editor.mainScriptText, "a\nx = 1\n");
    EXPECT_EQ(textAt(textbox.textPanel)->caption, "a\nx = 1\n");
    // The white text shows over the backdrop.
    const EditorHarness::Shot shot = h.shot();
    EXPECT_GT(shot.count(160, -105, 310, -155, [](overlaygl::Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; }),
              0);

    ctrlPlus();
    EXPECT_EQ(textbox.font, editor.smallFont);
    ctrlPlus();
    EXPECT_EQ(textbox.font, editor.largeFont);
    EXPECT_EQ(editor.mainScriptText, "a\nx = 1\n") << "the font switch types nothing";

    h.ctrlKey('r');
    EXPECT_FALSE(scriptVisible);
    for (const ObjectAddress* element : {&mainScriptSelector, &saveAndRun, &textbox.textPanel})
        EXPECT_FALSE(textAt(*element)->visible);
    EXPECT_FALSE(panelAt(textbox.cursorPanel)->visible);
    h.key('b');
    EXPECT_EQ(editor.mainScriptText, "a\nx = 1\n");
}

// Without the large font the box starts in font -1 (the default) and the
// switch goes between the small font and that.
TEST_F(EditorScriptGl, TheFontSwitchWithoutTheLargeFont) {
    const int large = editor.largeFont;
    editor.largeFont = -1;
    textbox.font = -1;
    h.ctrlKey('r');
    ctrlPlus();
    EXPECT_EQ(textbox.font, editor.smallFont);
    ctrlPlus();
    EXPECT_EQ(textbox.font, -1);
    h.ctrlKey('r');
    editor.largeFont = large;
    textbox.font = large;
}

}  // namespace
