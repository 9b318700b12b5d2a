// The console's keys, line editing, history, statistics, tracked expressions
// and the bound on its message list. Keys travel the real way: the window
// callbacks record them, the keyboard's update turns them into the frame's
// state, and ScriptConsole::draw acts on them. No window is needed: without
// one the drawing calls reach no context and draw nothing.

#include "ScriptConsoleOverlay.hpp"

#include <gtest/gtest.h>
#include "gl.hpp"

#include <string>
#include <type_traits>
#include <vector>

#include "GlutMac.hpp"
#include "Text.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "keyboardMac.hpp"
#include "level.hpp"
#include "script_test_support.hpp"
#include "timeingMac.hpp"

namespace {

int testModifiers = 0;
int readTestModifiers() { return testModifiers; }

using Line = scripttest::ConsoleLine;

std::vector<Line> messages() { return scripttest::consoleLines(*console()); }

class ConsoleOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        scripttest::host();
        savedConf = conf;
        conf = &settings;
        savedLevel = level;
        level = &scene;
        // Font 0 without a file measures every text as (0, 0); without a window nothing draws.
        // It goes again afterwards: a later test's font 0 must measure real text.
        addedFont = text.fontCount() == 0;
        if (addedFont) text.addFont(Path(""));
        keyboard = KEYBOARD();
        modifierKeys = ModifierKeys();
        setModifierReader(readTestModifiers);
        testModifiers = 0;
        keyboard.update();
        *console() = ScriptConsole();
        consoleCursor() = ConsoleCursor();
        trackedExpressions.clear();  // each is evaluated in every frame
    }
    void TearDown() override {
        setModifierReader(nullptr);
        testModifiers = 0;
        keyboard.update();
        *console() = ScriptConsole();
        trackedExpressions.clear();
        conf = savedConf;
        level = savedLevel;
        if (addedFont) text.fonts.erase(0);
    }

    // One frame: the keyboard's update, then the console's drawing passes
    // (two in the head-mounted path, one per eye).
    void frame(bool bothEyes = false) {
        keyboard.update();
        scene.camera->eye = 0;
        console()->draw();
        if (bothEyes) {
            scene.camera->eye = 1;
            console()->draw();
            scene.camera->eye = 0;
        }
    }
    // A key that goes down in one frame and up in the next.
    // The modifiers are held while the key goes down and, unless upModifiers
    // says otherwise, while it goes up.
    void press(unsigned char key, int modifiers = 0, int upModifiers = -1) {
        testModifiers = modifiers;
        Key(key, 0, 0);
        frame();
        testModifiers = upModifiers == -1 ? modifiers : upModifiers;
        KeyUp(key, 0, 0);
        frame();
        testModifiers = 0;
    }
    void pressSpecial(int key) {
        specialFunc(key, 0, 0);
        frame();
        specialUpFunc(key, 0, 0);
        frame();
    }
    void type(const std::string& s) {
        // Shift is let go before the key, as the keyboard releases shift with the next key up without it.
        for (char c : s) press(static_cast<unsigned char>(c), c == '(' || c == ')' ? GLUT_ACTIVE_SHIFT : 0, 0);
    }
    void show() {
        press('\t');
        ASSERT_TRUE(console()->visible);
    }

    Conf settings;
    Level scene;
    Conf* savedConf = nullptr;
    Level* savedLevel = nullptr;
    bool addedFont = false;
};

TEST_F(ConsoleOverlay, TabShowsAndHidesOnRelease) {
    Key('\t', 0, 0);
    frame();
    EXPECT_FALSE(console()->visible);
    KeyUp('\t', 0, 0);
    frame();
    EXPECT_TRUE(console()->visible);
    press('\t');
    EXPECT_FALSE(console()->visible);
}

TEST_F(ConsoleOverlay, TypedLineRunsOnEnter) {
    show();
    type("print(1+1)");
    EXPECT_EQ(console()->input, "print(1+1)");
    press('\r');
    EXPECT_EQ(messages(), (std::vector<Line>{{"print(1+1)", false}, {"2", true}}));
    EXPECT_EQ(console()->input, "");
    EXPECT_EQ(console()->historyPos, 0);
}

TEST_F(ConsoleOverlay, EnterOnAnEmptyPromptAddsAnEmptyTypedLine) {
    show();
    press('\r');
    EXPECT_EQ(messages(), (std::vector<Line>{{"", false}}));
}

TEST_F(ConsoleOverlay, HiddenConsoleTakesNoKeys) {
    type("x");
    press(16, GLUT_ACTIVE_CTRL);  // ctrl-p
    EXPECT_EQ(console()->input, "");
    EXPECT_FALSE(settings.paused);
    EXPECT_TRUE(messages().empty());
}

TEST_F(ConsoleOverlay, CtrlPPausesAndResumes) {
    show();
    press(16, GLUT_ACTIVE_CTRL);
    EXPECT_TRUE(settings.paused);
    press(16, GLUT_ACTIVE_CTRL);
    EXPECT_FALSE(settings.paused);
    EXPECT_EQ(messages(), (std::vector<Line>{{"ENGINE PAUSED (ctrl-p to resume)", true},
                                             {"ENGINE RESUMED (ctrl-p to pause)", true}}));
    // The chord is a command: its letter is not typed into the prompt.
    EXPECT_EQ(console()->input, "");
}

TEST_F(ConsoleOverlay, CtrlRReloadsTheLevel) {
    show();
    press(18, GLUT_ACTIVE_CTRL);
    EXPECT_EQ(messages(), (std::vector<Line>{{"LEVEL RELOADED (ctrl-r)", true}}));
}

TEST_F(ConsoleOverlay, OnlyLowerCaseLettersAreCommands) {
    show();
    press(16, GLUT_ACTIVE_CTRL | GLUT_ACTIVE_SHIFT);  // ctrl-shift-p
    press(18, GLUT_ACTIVE_CTRL | GLUT_ACTIVE_SHIFT);
    EXPECT_FALSE(settings.paused);
    EXPECT_TRUE(messages().empty());
}

TEST_F(ConsoleOverlay, KeysActOnlyForEyeZero) {
    // The head-mounted path draws twice a frame; tab flips the console once.
    Key('\t', 0, 0);
    frame(true);
    KeyUp('\t', 0, 0);
    frame(true);
    EXPECT_TRUE(console()->visible);

    Key('a', 0, 0);
    frame(true);
    KeyUp('a', 0, 0);
    frame(true);
    EXPECT_EQ(console()->input, "a");

    // With the camera on the right eye nothing acts.
    scene.camera->eye = 1;
    keyboard.update();
    Key('\t', 0, 0);
    keyboard.update();
    console()->draw();
    KeyUp('\t', 0, 0);
    keyboard.update();
    console()->draw();
    EXPECT_TRUE(console()->visible);
}

TEST_F(ConsoleOverlay, EveryKeyTypedBetweenFramesActsInOrder) {
    show();
    // Typed faster than the frames: a whole line with two corrections, enter, and more.
    auto keys = [](const std::string& s) {
        for (char c : s) Key(static_cast<unsigned char>(c), 0, 0);
    };
    keys("prnx");
    Key(8, 0, 0);
    specialFunc(GLUT_KEY_LEFT, 0, 0);
    keys("i");
    specialFunc(GLUT_KEY_RIGHT, 0, 0);
    keys("t('a')");
    specialFunc(GLUT_KEY_HOME, 0, 0);  // not a key of the prompt
    keys("\rx");
    frame();
    EXPECT_EQ(messages(), (std::vector<Line>{{"print('a')", false}, {"a", true}}));
    EXPECT_EQ(console()->input, "x");

    // A quick ctrl chord between two frames is a command, even when ctrl is up by the next frame.
    console()->messages.clear();
    testModifiers = GLUT_ACTIVE_CTRL;
    Key(16, 0, 0);
    testModifiers = 0;
    KeyUp('p', 0, 0);
    Key('y', 0, 0);
    frame();
    EXPECT_TRUE(settings.paused);
    EXPECT_EQ(console()->input, "xy");
    EXPECT_EQ(messages(), (std::vector<Line>{{"ENGINE PAUSED (ctrl-p to resume)", true}}));
}

TEST_F(ConsoleOverlay, CursorMovesAndEdits) {
    show();
    type("ac");
    pressSpecial(GLUT_KEY_LEFT);
    type("b");
    EXPECT_EQ(console()->input, "abc");
    for (int i = 0; i < 10; i++) pressSpecial(GLUT_KEY_LEFT);
    EXPECT_EQ(consoleCursor().offset, 3);  // clamped at the start of the line
    press(8);                              // backspace at the start: nothing
    EXPECT_EQ(console()->input, "abc");
    type("x");
    EXPECT_EQ(console()->input, "xabc");
    pressSpecial(GLUT_KEY_RIGHT);
    press(8);
    EXPECT_EQ(console()->input, "xbc");
    for (int i = 0; i < 5; i++) pressSpecial(GLUT_KEY_RIGHT);
    EXPECT_EQ(consoleCursor().offset, 0);
}

struct EditCase {
    const char* name;
    const char* input;
    int offset;
    const char* key;  // "back", "left", "right" or typed text
    const char* expected;
    int expectedOffset;
};

TEST_F(ConsoleOverlay, LineEditingTable) {
    const EditCase cases[] = {
        {"insert at the end", "ab", 0, "c", "abc", 0},
        {"insert in the middle", "abcd", 2, "X", "abXcd", 2},
        {"typing at an offset past the start keeps its order", "ab", 5, "p('x')", "p('x')ab", 2},
        {"backspace at the end", "abc", 0, "back", "ab", 0},
        {"backspace in the middle", "abcd", 1, "back", "abd", 1},
        {"backspace at the start", "abc", 3, "back", "abc", 3},
        {"backspace on an empty line", "", 0, "back", "", 0},
        {"left", "abc", 1, "left", "abc", 2},
        {"left at the start", "abc", 3, "left", "abc", 3},
        {"right", "abc", 1, "right", "abc", 0},
        {"right at the end", "abc", 0, "right", "abc", 0},
        {"nothing typed", "abc", 0, "", "abc", 0},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string key = c.key;
        ScriptConsole con;
        con.input = c.input;
        ConsoleCursor cursor{c.offset, 7};
        if (key == "back")
            consoleTypedKey(con, cursor, TypedKey{keyBackspace});
        else if (key == "left")
            consoleTypedKey(con, cursor, TypedKey{keyArrowLeft});
        else if (key == "right")
            consoleTypedKey(con, cursor, TypedKey{keyArrowRight});
        else
            for (char ch : key) consoleTypedKey(con, cursor, TypedKey{ch});
        EXPECT_EQ(con.input, c.expected);
        EXPECT_EQ(cursor.offset, c.expectedOffset);
        EXPECT_EQ(cursor.tick, key == "left" || key == "right" ? 0 : 7);
    }
}

TEST_F(ConsoleOverlay, OnlyWhatFitsIsDrawn) {
    struct Case {
        std::string text;
        float columns, rows;
        std::string visible;
    };
    const Case cases[] = {
        {"short", 10, 10, "short"},
        {std::string(100000, 'x'), 624, 768, std::string(624, 'x')},
        {"abcdef\nghijkl\nmn", 3, 10, "abc\nghi\nmn"},
        {"1\n2\n3\n4", 10, 2, "1\n2"},
        {"anything", -5, 10, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(consoleVisiblePart(c.text, c.columns, c.rows), c.visible) << c.visible;
}

struct HistoryCase {
    const char* name;
    std::vector<Line> list;
    const char* keys;                                // 'u' up, 'd' down
    std::vector<std::pair<std::string, int>> after;  // input and historyPos after each key
};

TEST_F(ConsoleOverlay, HistoryTable) {
    const HistoryCase cases[] = {
        {"back through typed lines, skipping engine lines, and forward to the saved input",
         {{"a", false}, {"x", true}, {"b", false}, {"y", true}},
         "uuudd",
         {{"b", 2}, {"a", 4}, {"a", 4}, {"b", 2}, {"typed", 0}}},
        {"no typed line: up changes nothing", {{"x", true}}, "u", {{"typed", 0}}},
        {"down while not browsing changes nothing", {{"a", false}}, "d", {{"typed", 0}}},
        {"a repeat folded into a typed line is recalled as it reads", {{"a [X2]", false}}, "u", {{"a [X2]", 1}}},
    };
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptConsole con;
        for (const Line& l : c.list) con.messages.pushBack(ConsoleMessage{l.text, l.fromEngine});
        con.input = "typed";
        for (size_t i = 0; c.keys[i]; ++i) {
            if (c.keys[i] == 'u')
                consoleHistoryBack(con);
            else
                consoleHistoryForward(con);
            EXPECT_EQ(std::string(con.input), c.after[i].first) << "after key " << i;
            EXPECT_EQ(con.historyPos, c.after[i].second) << "after key " << i;
        }
    }
}

TEST_F(ConsoleOverlay, HistoryReachesTheOldestOfManyLines) {
    show();
    console()->writeUser("first");
    for (int i = 0; i < 44; i++) console()->write("line " + std::to_string(i));
    for (int i = 0; i < 2; i++) pressSpecial(GLUT_KEY_UP);
    EXPECT_EQ(console()->input, "first");
    EXPECT_EQ(console()->historyPos, 45);
    pressSpecial(GLUT_KEY_DOWN);
    EXPECT_EQ(console()->input, "");
    // Enter runs the recalled line and ends the browsing.
    pressSpecial(GLUT_KEY_UP);
    press('\r');
    size_t n = console()->messages.size();
    ASSERT_GE(n, 2u);  // the typed line, then Lua's complaint about it
    EXPECT_EQ(console()->messages[n - 2].text, "first");
    EXPECT_FALSE(console()->messages[n - 2].fromEngine);
    EXPECT_EQ(console()->historyPos, 0);
}

TEST_F(ConsoleOverlay, StatisticsBlock) {
    EngineTime saved = engineTime;
    engineTime.fps = 60;
    engineTime.timeScale = 1;
    engineTime.smoothedFrameDuration = 1000;
    engineTime.elapsed[String("script")] = 100;
    engineTime.averages[String("script")] = 0;

    std::string stats = consoleStatisticsText();
    std::vector<std::string> lines;
    for (size_t start = 0; start < stats.size();) {
        size_t end = stats.find('\n', start);
        ASSERT_NE(end, std::string::npos) << "every line ends with a line feed";
        lines.push_back(stats.substr(start, end - start));
        start = end + 1;
    }
    const char* labels[] = {"script: ",    "     syncto: ", "     syncfrom: ", "total render: ", "     sort: ",
                            "     glow: ", "overhead: ",    "     update: ",   "     console: ", "     os: ",
                            "     swap: ", "collide: ",     "audio: ",         "picking3d: ",    "picking2d: "};
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[0], "fps: 60");
    EXPECT_EQ(lines[1], "  time: 1");
    EXPECT_EQ(lines[2], "script: 100\t[100] [10%]");
    for (int i = 0; i < 15; i++) {
        SCOPED_TRACE(labels[i]);
        EXPECT_EQ(lines[2 + i].rfind(labels[i], 0), 0u);
        EXPECT_NE(lines[2 + i].find("\t["), std::string::npos);
        EXPECT_EQ(lines[2 + i].substr(lines[2 + i].size() - 2), "%]");
    }
    EXPECT_EQ(lines[17].rfind("Lua Memory Usage: ", 0), 0u);
    EXPECT_EQ(lines[17].substr(lines[17].size() - 2), "MB");

    // Every build of the block moves the averages on.
    engineTime.elapsed[String("script")] = 200;
    stats = consoleStatisticsText();
    EXPECT_NE(stats.find("script: 200\t[105] [11%]"), std::string::npos);
    engineTime = saved;
}

TEST_F(ConsoleOverlay, TrackedExpressionsShowTheirValues) {
    ASSERT_TRUE(script()->run("overlayValue = 41"));
    ASSERT_TRUE(script()->run("track('overlayValue+1')"));
    ASSERT_TRUE(script()->run("track('overlayMissing.field')"));
    consoleTrackedLines();
    console()->messages.clear();
    console()->repeatCount = -1;

    // Keys in order: the failing one keeps the result of the one before it.
    Array<String> lines = consoleTrackedLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "overlayMissing.field=42");
    EXPECT_EQ(lines[1], "overlayValue+1=42");
    ASSERT_EQ(console()->messages.size(), 1u);
    std::string error = console()->messages[0].text;

    // Its error folds into one counting line while nothing else is written.
    consoleTrackedLines();
    consoleTrackedLines();
    ASSERT_EQ(console()->messages.size(), 1u);
    EXPECT_EQ(std::string(console()->messages[0].text), error + " [X3]");
}

TEST_F(ConsoleOverlay, MessageListStaysBounded) {
    ScriptConsole& con = *console();
    con.writeUser("oldest typed");
    // A script that prints a new line every frame.
    for (int frameNo = 0; frameNo < 20000; frameNo++) {
        con.write("frame " + std::to_string(frameNo));
        if (frameNo % 1000 == 0) con.writeUser("typed " + std::to_string(frameNo));
        // Bounded by the writes themselves, even when nothing draws between them.
        ASSERT_LE(con.messages.size(), static_cast<size_t>(consoleMessageLimit));
    }
    // The newest lines are all there, in order.
    size_t n = con.messages.size();
    for (int i = 0; i < consoleShownLines; i++)
        EXPECT_EQ(std::string(con.messages[n - 1 - i].text), "frame " + std::to_string(19999 - i));
    // Every typed line is still in the history, the oldest included.
    con.input = "";
    for (int i = 0; i < 21; i++) consoleHistoryBack(con);
    EXPECT_EQ(con.input, "oldest typed");
}

TEST_F(ConsoleOverlay, BrowsedLineSurvivesTheBound) {
    ScriptConsole& con = *console();
    con.writeUser("keep me");
    for (int i = 0; i < consoleMessageLimit + 10; i++) con.write("line " + std::to_string(i));
    con.input = "draft";
    consoleHistoryBack(con);
    ASSERT_EQ(con.input, "keep me");
    boundConsoleMessages(con);
    ASSERT_LE(con.messages.size(), static_cast<size_t>(consoleMessageLimit));
    size_t n = con.messages.size();
    EXPECT_EQ(con.messages[n - con.historyPos].text, "keep me");
    consoleHistoryForward(con);
    EXPECT_EQ(con.input, "draft");
    EXPECT_EQ(con.historyPos, 0);
}

}  // namespace
