// The script editor's text box as a table of key sequences, and "Save And
// Run" writing the main script back and running it. The window around them
// is tested with a window (tests/gl/editor_script_gl_test.cpp).

#include "EditorTextbox.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorScript.hpp"
#include "ScriptConsole.hpp"
#include "editor.hpp"
#include "editor_test_support.hpp"
#include "keyboardMac.hpp"
#include "panel.hpp"
#include "project_test_support.hpp"
#include "script.hpp"
#include "textpanel.hpp"

namespace {

const TypedKey kEnter{13, false}, kBack{keyBackspace, false}, kLeft{keyArrowLeft, false}, kRight{keyArrowRight, false},
    kUp{keyArrowUp, false}, kDown{keyArrowDown, false};
TypedKey ch(char c) { return TypedKey{c, false}; }

using Frame = std::vector<TypedKey>;

// A box with its elements, visible, over a text of its own; each frame's keys
// arrive as the keyboard hands them over.
struct Box {
    EditorTextbox box;
    String text;
    explicit Box(const char* start, int cursor, bool visible = true) : text(start) {
        editorTestFont();
        box.init();
        box.target = &text;
        box.cursor = cursor;
        box.visible = visible;
    }
    void run(const std::vector<Frame>& frames) {
        for (const Frame& keys : frames) {
            keyboard.typed.clear();
            for (const TypedKey& k : keys) keyboard.typed.pushBack(k);
            box.perframe();
        }
        keyboard.typed.clear();
    }
};

TEST(EditorTextbox, KeySequencesEditTheTextAndMoveTheCursor) {
    struct Case {
        const char* name;
        const char* start;
        int cursor;
        std::vector<Frame> frames;
        const char* text;
        int cursorAfter;
    };
    const char* lines = "abcdefg\nab\nabcdefg";
    const std::vector<Case> cases = {
        {"four frames", "", 0, {{ch('a')}, {ch('b')}, {kEnter}, {ch('c')}}, "ab\nc", 4},
        {"one frame", "", 0, {{ch('a'), ch('b'), kEnter, ch('c')}}, "ab\nc", 4},
        {"typed in the middle", "ad", 1, {{ch('b'), ch('c')}}, "abcd", 3},
        {"backspace at 0", "xy", 0, {{kBack}}, "xy", 0},
        {"backspace", "xyz", 2, {{kBack}}, "xz", 1},
        {"backspace joins lines", "a\nb", 2, {{kBack}}, "ab", 1},
        {"left at 0", "xy", 0, {{kLeft}}, "xy", 0},
        {"right at the end, pulled back", "xy", 2, {{kRight}, {}}, "xy", 2},
        {"right at the end, then typed", "xy", 2, {{kRight, ch('z')}}, "xyz", 3},
        {"down onto a short line", lines, 5, {{kDown}}, lines, 10},
        {"down twice keeps the column", lines, 5, {{kDown}, {kDown}}, lines, 16},
        {"up twice keeps the column", lines, 16, {{kUp}, {kUp}}, lines, 5},
        {"left forgets the column", lines, 5, {{kDown}, {kLeft}, {kDown}}, lines, 12},
        {"up on the first line", "ab\ncd", 1, {{kUp}}, "ab\ncd", 1},
        {"down on the last line", "ab\ncd", 4, {{kDown}}, "ab\ncd", 4},
        {"down onto an empty last line", "ab\n", 1, {{kDown}}, "ab\n", 3},
        {"ctrl keys are commands", "ab", 2, {{TypedKey{'r', true}, TypedKey{'+', true}}}, "ab", 2},
        {"a cursor past a replaced text", "ab", 9, {{ch('c')}}, "abc", 3},
        // A script read from a file may hold UTF-8: its characters are edited whole.
        {"backspace after a two-byte character", "caf\xc3\xa9", 5, {{kBack}}, "caf", 3},
        {"backspace after a three-byte character", "a\xe2\x9c\x93", 4, {{kBack}}, "a", 1},
        {"left over a character, then typed", "a\xc3\xa9", 3, {{kLeft, ch('x')}}, "ax\xc3\xa9", 2},
        {"right over a character, then typed", "\xc3\xa9.", 0, {{kRight, ch('x')}}, "\xc3\xa9x.", 3},
        {"down onto the middle of a character", "ab\n\xc3\xa9x", 1, {{kDown}, {ch('z')}}, "ab\nz\xc3\xa9x", 4},
        {"bytes that are no character go one by one", "a\xa3\xa9", 3, {{kBack}, {kLeft}}, "a\xa3", 1},
    };
    for (const Case& c : cases) {
        Box b(c.start, c.cursor);
        b.run(c.frames);
        EXPECT_EQ(b.text, c.text) << c.name;
        EXPECT_EQ(b.box.cursor, c.cursorAfter) << c.name;
    }
}

TEST(EditorTextbox, TakesNoKeysWhileHiddenOrWithoutATarget) {
    Box hidden("ab", 2, false);
    hidden.run({{ch('c'), kBack, kEnter}});
    EXPECT_EQ(hidden.text, "ab");
    EXPECT_FALSE(textAt(hidden.box.textPanel)->visible);

    Box untargeted("ab", 2);
    untargeted.box.target = nullptr;
    untargeted.run({{ch('c')}});
    EXPECT_EQ(untargeted.text, "ab");
}

TEST(EditorTextbox, TakesNoKeysWhileTheConsoleHasThem) {
    Box b("ab", 2);
    console()->visible = true;
    b.run({{ch('c')}});
    console()->visible = false;
    EXPECT_EQ(b.text, "ab");
}

// The cursor bar sits after the text before it on its line, one line height
// of the box's font down per line feed before it.
TEST(EditorTextbox, PlacesTheCursorBarAtTheCursor) {
    Box b("abc\nxy", 6);
    b.box.pos = FloatVector3d(150, -30, 91);
    b.run({{}});
    const Panel* bar = panelAt(b.box.cursorPanel);
    const int font = textAt(b.box.textPanel)->measuringFont();
    EXPECT_FLOAT_EQ(bar->pos.x, 150 + text.getSize(font, "xy").x);
    EXPECT_FLOAT_EQ(bar->pos.y, -30.0f - static_cast<float>(text.leading(font)));
    EXPECT_FLOAT_EQ(bar->pos.z, 91);
    EXPECT_EQ(textAt(b.box.textPanel)->caption, "abc\nxy");
}

// "Save And Run" over a project tree: the file the text was read from is
// replaced, and the text runs whether or not it could be written.
class SaveAndRun : public ::testing::Test {
protected:
    void SetUp() override {
        savedText = editor.mainScriptText;
        editor.projects = {"game"};
        editor.projectLevels = {{"one"}};
        editor.currentProject = 0;
        editor.currentLevel = 0;
        editor.mainScriptName = "main.lua";
        scripttest::clearConsole();
    }
    void TearDown() override { editor.mainScriptText = savedText; }
    ProjectTree tree;
    String savedText;
};

TEST_F(SaveAndRun, WritesTheMainScriptAndRunsIt) {
    tree.file("game/main.lua", "old = 1\n");
    editor.mainScriptText = "savedAndRun = 42\n";
    saveAndRunCallback();
    EXPECT_EQ(tree.read("game/main.lua"), "savedAndRun = 42\n");
    EXPECT_TRUE(script()->run("assert(savedAndRun == 42)"));
    EXPECT_EQ(console()->messages.front().text, "SAVEANDRUN");
    EXPECT_TRUE(editorFeed.messages.empty());

    // An empty text empties the file and runs an empty chunk.
    editor.mainScriptText = "";
    saveAndRunCallback();
    EXPECT_EQ(tree.read("game/main.lua"), "");
    EXPECT_TRUE(editorFeed.messages.empty());
}

TEST_F(SaveAndRun, ReportsAFailedWriteAndStillRuns) {
    struct Case {
        const char* name;
        const char* scriptName;
        int project;
    };
    const Case cases[] = {
        {"the project folder is missing", "main.lua", 0},
        {"no project is open", "main.lua", -1},
        {"a name leading out of the project", "../main.lua", 0},
    };
    for (const Case& c : cases) {
        editorFeed.messages.clear();
        editor.mainScriptName = c.scriptName;
        editor.currentProject = c.project;
        editor.mainScriptText = String("ranAnyway = '") + c.name + "'";
        saveAndRunCallback();
        EXPECT_EQ(editorFeed.messages.size(), 1u) << c.name;
        EXPECT_TRUE(script()->run(String("assert(ranAnyway == '") + c.name + "')")) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(tree.root / "main.lua"));
}

}  // namespace
