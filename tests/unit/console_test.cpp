#include "ScriptConsole.hpp"

#include "Log.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Reads the script log lines written after construction, without their time stamps.
class ScriptLogTail {
public:
    ScriptLogTail() {
        logs();
        std::ifstream in(file(), std::ios::binary | std::ios::ate);
        start = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    }
    std::vector<std::string> lines() const {
        std::ifstream in(file(), std::ios::binary);
        in.seekg(start);
        std::vector<std::string> result;
        std::string line;
        while (std::getline(in, line)) {
            std::string::size_type stamp = line.find("]: ");
            result.push_back(stamp == std::string::npos ? line : line.substr(stamp + 3));
        }
        return result;
    }

private:
    static std::string file() { return Path(logFolderText() + "/script.log").getAbsolute(); }
    std::streamoff start = 0;
};

struct Step {
    bool user;  // writeUser instead of write
    const char* text;
};

struct Line {
    std::string text;
    bool fromEngine;
    bool operator==(const Line& o) const { return text == o.text && fromEngine == o.fromEngine; }
};

std::ostream& operator<<(std::ostream& out, const Line& l) {
    return out << (l.fromEngine ? "engine:" : "user:") << l.text;
}

struct FoldCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<Line> messages;
    int repeatCount;
    std::vector<std::string> logged;
};

std::vector<Line> linesOf(const ScriptConsole& c) {
    std::vector<Line> result;
    for (const ConsoleMessage& m : c.messages)
        result.push_back({m.text, m.fromEngine});
    return result;
}

} // namespace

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
        {"an empty text folds like any other",
         {{false, ""}, {false, ""}},
         {{" [X2]", true}},
         2,
         {""}},
    };
    for (const FoldCase& fc : cases) {
        SCOPED_TRACE(fc.name);
        ScriptLogTail log;
        ScriptConsole c;
        for (const Step& s : fc.steps) {
            if (s.user)
                c.writeUser(s.text);
            else
                c.write(s.text);
        }
        EXPECT_EQ(linesOf(c), fc.messages);
        EXPECT_EQ(c.repeatCount, fc.repeatCount);
        EXPECT_EQ(log.lines(), fc.logged);
    }
}

TEST(ScriptConsole, CountsPastNine) {
    ScriptConsole c;
    for (int i = 0; i < 12; i++)
        c.write("tick");
    ASSERT_EQ(c.messages.size(), 1u);
    EXPECT_EQ(c.messages[0].text, "tick [X12]");
}

TEST(ScriptConsole, SingleConsoleKeepsEarlyLines) {
    ScriptConsole* first = console();
    first->write("console_test: early line");
    ScriptConsole* again = console();
    EXPECT_EQ(first, again);
    ASSERT_FALSE(again->messages.empty());
    EXPECT_EQ(again->messages.back().text, "console_test: early line");
    EXPECT_TRUE(again->messages.back().fromEngine);
}
