/*
 * Drives the Lua os table with small scripts and compares what they return, or write to the
 * console, with the C++ side and the real file system. Expressions go through luaText, which gives
 * their value as text, and statements through script()->run. Where console output matters,
 * markConsole comes first, so that only later lines are considered. The script state and the os
 * strings outlive a single test, so a test that changes a string puts it back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "PlatformName.hpp"
#include "shell_tables.hpp"

namespace {

namespace fs = std::filesystem;

// Gives each test one folder under two names: the relative one is for Lua, the absolute one for
// direct checks on disk. The folder is not created here, since several tests rely on its absence
// at the start.
class OsTable : public ::testing::Test {
protected:
    void SetUp() override {
        registerShellTables();
        // A private folder inside the resource folder, named relative to it.
        folder = "os_table_" + std::to_string(getpid());
        // The process id in the name keeps parallel runs apart. Ids are reused, so leftovers of an
        // aborted run are removed before the test as well as after it.
        absolute = Path(folder).getAbsolute();
        fs::remove_all(absolute);
    }
    void TearDown() override { fs::remove_all(absolute); }

    std::string folder;
    std::string absolute;
};

TEST_F(OsTable, OnlyClockSurvivesOfTheStandardLibrary) {
    EXPECT_EQ(luaText("type(os.clock)"), "function");
    EXPECT_EQ(luaText("type(os.clock())"), "number");
    for (const char* gone : {"os.date", "os.getenv", "os.remove", "os.rename", "os.tmpname", "osClock"})
        EXPECT_EQ(luaText(gone), "nil") << gone;
    EXPECT_EQ(luaText("os.time()"), "0");
}

TEST_F(OsTable, NameAndVersionAreLiveStrings) {
    EXPECT_EQ(luaText("os.name"), platformName);
    EXPECT_EQ(luaText("os.version"), std::string(osVersion));
    EXPECT_EQ(osVersion, systemVersionText());
    ASSERT_TRUE(script()->run("os.name = 'other'"));
    EXPECT_EQ(osName, "other");
    // The assignment in Lua reached the C++ variable itself, so it has to be restored for the
    // tests that follow.
    osName = platformName;
}

TEST_F(OsTable, PathsAreRelativeToTheResourceFolder) {
    EXPECT_EQ(luaText("os.folderExists('" + folder + "')"), "false");
    ASSERT_TRUE(script()->run("os.mkdir('" + folder + "')"));
    EXPECT_TRUE(fs::is_directory(absolute));
    // A leading "/" is appended to the resource folder, not taken as the root.
    EXPECT_EQ(luaText("os.folderExists('/" + folder + "')"), "true");
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // next line looks for it.
    std::ofstream(absolute + "/b.txt") << "b";
    std::ofstream(absolute + "/a.lua") << "a";
    // fileExists and folderExists do not tell files from folders.
    EXPECT_EQ(luaText("os.folderExists('" + folder + "/b.txt')"), "true");
    EXPECT_EQ(luaText("os.fileExists('" + folder + "')"), "true");
    EXPECT_EQ(luaText("os.fileExists('" + folder + "/c.txt')"), "false");

    // A parent that is missing: nothing is created, nothing reported.
    markConsole();
    ASSERT_TRUE(script()->run("os.mkdir('" + folder + "/x/y')"));
    EXPECT_FALSE(fs::exists(absolute + "/x"));
    EXPECT_TRUE(consoleQuietSinceMark());

    // Two entries are expected, b.txt and a.lua, as the failed mkdir above added nothing. Lua
    // counts from 1, so listing[1] is matched with entries[0].
    ASSERT_TRUE(script()->run("listing = os.folderContents('" + folder + "')"));
    EXPECT_EQ(luaText("#listing"), "2");
    Array<Path> entries = os()->folderContents(Path(folder));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(luaText("listing[1]"), std::string(entries[0].getRelative()));
    EXPECT_EQ(luaText("listing[2]"), std::string(entries[1].getRelative()));
    EXPECT_NE(luaText("listing[1]"), "");
}

TEST_F(OsTable, ATildePathIsInTheHomeFolder) {
    const char* home = getenv("HOME");
    if (home == nullptr || home[0] == '\0') GTEST_SKIP() << "no HOME";
    std::string inHome = std::string(home) + "/" + folder;
    // TearDown removes only the folder inside the resource folder, so this test clears its home
    // folder copy itself, before and after.
    fs::remove_all(inHome);
    EXPECT_EQ(luaText("os.folderExists('~/" + folder + "')"), "false");
    ASSERT_TRUE(fs::create_directory(inHome));
    EXPECT_EQ(luaText("os.folderExists('~/" + folder + "')"), "true");
    // The same name in the resource folder does not exist.
    EXPECT_EQ(luaText("os.folderExists('" + folder + "')"), "false");
    fs::remove_all(inHome);
}

// Both wrong counts and wrong types end in a console line, not in a Lua error that would stop the
// script.
TEST_F(OsTable, MisuseWritesOneLineAndReturnsNothing) {
    struct Case {
        const char* call;
        const char* message;
    };
    const Case cases[] = {
        {"os.fileExists()", "Error, incorrect arguments"},
        {"os.folderExists('a', 'b')", "Error, incorrect arguments"},
        {"os.folderContents(5)", "Error, incorrect arguments, bad type"},
        {"os.mkdir(true)", "Error, incorrect arguments, bad type"},
        {"os.error()", "Error, incorrect arguments"},
        {"os.error(3)", "Error, incorrect arguments, bad type"},
        {"os.execute('a')", "os.execute Error, there should be two arguments"},
        {"os.execute(1, 'b')", "os.execute Error, incorrect arguments, bad type, first argument should be a string"},
        {"os.execute('a', 2)", "os.execute Error, incorrect arguments, bad type, second argument should be a string"},
    };
    for (const Case& c : cases) {
        markConsole();
        // select with '#' counts the returned values, which tells no value at all from a single
        // nil.
        EXPECT_EQ(luaText("select('#', " + std::string(c.call) + ")"), "0") << c.call;
        EXPECT_EQ(lastConsoleLine(), c.message) << c.call;
    }
}

// The console line starts with the same words whether or not the program ran; only the text after
// them differs.
TEST_F(OsTable, ExecuteReportsWhatTheProgramReturned) {
    markConsole();
    ASSERT_TRUE(script()->run("os.execute('/nonexistent/program', 'b')"));
    EXPECT_EQ(lastConsoleLine(), "ERROR EXECUTING: error");

    // The argument reaches the program as one word; no shell runs it.
    ASSERT_TRUE(fs::create_directory(absolute));
    // The folder is created first because a shell could not make the marker in a missing one, and
    // its absence would then prove nothing.
    std::string marker = absolute + "/made";
    markConsole();
    ASSERT_TRUE(script()->run("os.execute('/bin/echo', 'x; touch " + marker + "')"));
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(lastConsoleLine().rfind("ERROR EXECUTING: x; touch ", 0), 0u) << lastConsoleLine();
}

TEST_F(OsTable, ExitEndsTheProcessWithStatusZero) {
    // The exit runs the process's exit handlers; a re-executed child runs only
    // its own, not those other tests of this process registered.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The argument 3 is ignored: the process ends with status 0.
    EXPECT_EXIT(script()->run("os.exit(3)"), ::testing::ExitedWithCode(0), "");
}

}  // namespace
