/*
 * Checks how the script console folds repeated writes into one counted line, which texts reach the
 * script log, and that console() hands out one shared instance. The folding table is played twice
 * through run(), each time on a fresh console per case: first in a child process, whose log file
 * is then read back, and again in the test process, where the lines and the counter can be
 * inspected. Marker lines in the log assign each logged text to its case.
 */
#include "ScriptConsole.hpp"

#include "Log.hpp"
#include "os_test_support.hpp"
#include "script_test_support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Step {
    bool user;  // writeUser instead of write
    const char* text;
};

using Line = scripttest::ConsoleLine;

// messages holds the expected lines, with true for write and false for writeUser; repeatCount is
// the counter after the last step, -1 when the newest write has not been repeated.
struct FoldCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<Line> messages;
    int repeatCount;
    std::vector<std::string> logged;
};

void run(ScriptConsole& c, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        if (s.user)
            c.writeUser(s.text);
        else
            c.write(s.text);
    }
}

}  // namespace

TEST(ScriptConsole, StartsEmpty) {
    ScriptConsole c;
    EXPECT_EQ(c.repeatCount, -1);
    EXPECT_TRUE(c.messages.empty());
    EXPECT_EQ(c.input, "");
    EXPECT_EQ(c.savedInput, "");
    EXPECT_EQ(c.historyPos, 0);
    EXPECT_FALSE(c.visible);
}

TEST(ScriptConsole, RepeatFolding) {
    const FoldCase cases[] = {
        {"three equal writes fold into one line, logged once",
         {{false, "a"}, {false, "a"}, {false, "a"}},
         {{"a [X3]", true}},
         3,
         {"a"}},
        {"a different write starts a new line and resets the counter",
         {{false, "a"}, {false, "a"}, {false, "a"}, {false, "b"}, {false, "a"}},
         {{"a [X3]", true}, {"b", true}, {"a", true}},
         -1,
         {"a", "b", "a"}},
        {"a write equal to the newest typed line folds into it",
         {{true, "x"}, {false, "x"}},
         {{"x [X2]", false}},
         2,
         {"x"}},
        {"typed lines never fold and leave the counter alone",
         {{false, "a"}, {false, "a"}, {true, "a"}, {true, "a"}},
         {{"a [X2]", true}, {"a", false}, {"a", false}},
         2,
         {"a", "a", "a"}},
        {"while counting, a write equal to a typed line is not folded",
         {{false, "a"}, {false, "a"}, {true, "x"}, {false, "x"}},
         {{"a [X2]", true}, {"x", false}, {"x", true}},
         -1,
         {"a", "x", "x"}},
        {"an empty text folds like any other", {{false, ""}, {false, ""}}, {{" [X2]", true}}, 2, {""}},
    };
    const int caseCount = sizeof cases / sizeof cases[0];

    // The script log is written by a child with a home of its own, one marker line before each case.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SharedHome home;
    EXPECT_EXIT(
        {
            for (int k = 0; k < caseCount; k++) {
                logs()[logScript].write("case " + std::to_string(k));
                ScriptConsole c;
                run(c, cases[k].steps);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    std::vector<std::vector<std::string>> logged(caseCount);
    int current = -1;
    for (const std::string& line : logLineTexts(home / ".local/share/org.orrery.engine/logs/script.log")) {
        // Only the next expected marker advances current, so it runs 0, 1, 2 and stays below
        // caseCount; lines ahead of "case 0" are dropped.
        if (line == "case " + std::to_string(current + 1))
            current++;
        else if (current >= 0)
            logged[current].push_back(line);
    }

    for (int k = 0; k < caseCount; k++) {
        const FoldCase& fc = cases[k];
        SCOPED_TRACE(fc.name);
        // The child's consoles ended with it, so the steps are played again here to get at the
        // state in memory.
        ScriptConsole c;
        run(c, fc.steps);
        EXPECT_EQ(scripttest::consoleLines(c), fc.messages);
        EXPECT_EQ(c.repeatCount, fc.repeatCount);
        EXPECT_EQ(logged[k], fc.logged);
    }
}

TEST(ScriptConsole, CountsPastNine) {
    ScriptConsole c;
    // Twelve writes pass from [X9] to [X10], where the suffix grows by a digit and must still be
    // replaced whole.
    for (int i = 0; i < 12; i++) c.write("tick");
    ASSERT_EQ(c.messages.size(), 1u);
    EXPECT_EQ(c.messages[0].text, "tick [X12]");
}

TEST(ScriptConsole, SingleConsoleKeepsEarlyLines) {
    ScriptConsole* first = console();
    first->write("console_test: early line");
    ScriptConsole* again = console();
    EXPECT_EQ(first, again);
    ASSERT_FALSE(again->messages.empty());
    // Other tests in the same process may have written to the shared console, so only the newest
    // line is compared.
    EXPECT_EQ(again->messages.back().text, "console_test: early line");
    EXPECT_TRUE(again->messages.back().fromEngine);
}
