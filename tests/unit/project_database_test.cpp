// The project database "projects.dat": reading into the editor's fields,
// writing back, and the checks on texts that become paths in a build.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "projectDatabase.hpp"
#include "projectPaths.hpp"
#include "project_test_support.hpp"

namespace {

std::vector<std::string> texts(const Array<String>& list) { return std::vector<std::string>(list.begin(), list.end()); }

void read(const std::string& text, Editor& into) {
    std::istringstream in(text);
    readProjectDatabase(in, into);
}

std::string written(const Editor& from) {
    std::ostringstream out;
    writeProjectDatabase(out, from);
    return out.str();
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(ProjectDatabase, TwoProjectsReadAndWriteBackByteForByte) {
    const std::string file =
        "project:Forest\nlevel:Clearing\nlevel:Cave\nmainscript:main.lua\n\n"
        "project:City\nmainscript:city.lua\n\n";
    Editor e;
    read(file, e);
    EXPECT_EQ(texts(e.projects), (Lines{"Forest", "City"}));
    ASSERT_EQ(e.projectLevels.size(), 2u);
    EXPECT_EQ(texts(e.projectLevels[0]), (Lines{"Clearing", "Cave"}));
    EXPECT_TRUE(e.projectLevels[1].empty());
    EXPECT_EQ(texts(e.mainScripts), (Lines{"main.lua", "city.lua"}));
    EXPECT_EQ(texts(e.scripts), (Lines{"main.lua", "city.lua"}));
    EXPECT_EQ(written(e), file);

    Editor empty;
    EXPECT_EQ(written(empty), "");
}

// What the reader makes of lines the writer never writes, and that a rewrite
// keeps every list (the release-only entries move behind the blocks).
TEST(ProjectDatabase, RewriteKeepsWhatTheFileHeld) {
    const std::string file =
        "level:orphan\n"      // before any project: ignored
        "project:Forest\r\n"  // a carriage return stays in the value
        "level:Clearing\r\n"
        "script:extra.lua\n"  // anywhere, never a project's
        "mainscript:main.lua\r\n"
        "\r\n"
        "Project:Hidden\n"  // not a key
        "level:Cave\n"      // so this is still Forest's
        "kxtpacker:packs.txt\n"
        "project:City\n"  // no main script: ""
        "misc:files.txt\n"
        "project:\n"  // an empty name
        "mainscript:a.lua\n"
        "mainscript:b.lua\n"  // a second one is kept as a script
        "projec\n";           // shorter than the key
    Editor e;
    read(file, e);
    EXPECT_EQ(texts(e.projects), (Lines{"Forest\r", "City", ""}));
    ASSERT_EQ(e.projectLevels.size(), 3u);
    EXPECT_EQ(texts(e.projectLevels[0]), (Lines{"Clearing\r", "Cave"}));
    EXPECT_EQ(texts(e.mainScripts), (Lines{"main.lua\r", "", "a.lua"}));
    EXPECT_EQ(texts(e.scripts), (Lines{"extra.lua", "main.lua\r", "a.lua", "b.lua"}));
    EXPECT_EQ(texts(e.kxtpackerEntries), (Lines{"packs.txt"}));
    EXPECT_EQ(texts(e.miscEntries), (Lines{"files.txt"}));

    const std::string rewritten = written(e);
    EXPECT_EQ(rewritten,
              "project:Forest\r\nlevel:Clearing\r\nlevel:Cave\nmainscript:main.lua\r\n\n"
              "project:City\nmainscript:\n\n"
              "project:\nmainscript:a.lua\n\n"
              "script:extra.lua\nscript:b.lua\nkxtpacker:packs.txt\nmisc:files.txt\n");
    Editor again;
    read(rewritten, again);
    EXPECT_EQ(texts(again.projects), texts(e.projects));
    EXPECT_EQ(texts(again.projectLevels[0]), texts(e.projectLevels[0]));
    EXPECT_EQ(texts(again.mainScripts), texts(e.mainScripts));
    EXPECT_EQ(texts(again.kxtpackerEntries), texts(e.kxtpackerEntries));
    EXPECT_EQ(texts(again.miscEntries), texts(e.miscEntries));
    EXPECT_EQ(written(again), rewritten);
}

// The file in the working folder: a missing one empties only the project
// lists; a save replaces it whole, and one that cannot be written changes nothing.
// A line past the line limit is left out with its line; the entry past the
// entry limit ends the read with its line. A project's own main script is no
// entry of its own, so what a rewrite writes reads back whole.
TEST(ProjectDatabase, LongLinesAndTooManyEntriesAreLeftOut) {
    scripttest::clearConsole();
    Editor e;
    read("project:" + std::string(projectDatabaseLineLimit, 'x') + "\nproject:kept\n", e);
    EXPECT_EQ(texts(e.projects), (Lines{"kept"}));
    EXPECT_EQ(scripttest::lastMessage(), "projects.dat: a line longer than 4096 bytes is left out");

    std::string many;
    for (size_t k = 0; k < projectDatabaseEntryLimit / 2; ++k)
        many += "project:p" + std::to_string(k) + "\nmainscript:m.lua\nlevel:l\n";
    many += "project:past\n";
    scripttest::clearConsole();
    Editor full;
    read(many, full);
    EXPECT_EQ(full.projects.size(), projectDatabaseEntryLimit / 2);
    EXPECT_EQ(full.projects.back(), "p4999");
    EXPECT_EQ(scripttest::lastMessage(), "projects.dat: more than 10000 entries, the rest is left out");
    scripttest::clearConsole();
    Editor again;
    read(written(full), again);
    EXPECT_TRUE(console()->messages.empty());
    EXPECT_EQ(written(again), written(full));
}

TEST(ProjectDatabase, LoadAndSaveInTheWorkingFolder) {
    ProjectTree tree;
    editor.projects = {"Old"};
    editor.projectLevels = {{"L"}};
    editor.miscEntries = {"kept.txt"};
    editor.loadProjectDatabase();
    EXPECT_TRUE(editor.projects.empty());
    EXPECT_TRUE(editor.projectLevels.empty());
    EXPECT_EQ(texts(editor.miscEntries), (Lines{"kept.txt"}));

    editor.miscEntries.clear();
    tree.file("projects.dat", "project:P\nlevel:A\nmainscript:main.lua\n\n");
    editor.loadProjectDatabase();
    EXPECT_EQ(texts(editor.projects), (Lines{"P"}));
    editor.projectLevels[0].push_back("B");
    editor.saveProjectDatabase();
    EXPECT_EQ(tree.read("projects.dat"), "project:P\nlevel:A\nlevel:B\nmainscript:main.lua\n\n");

    std::filesystem::remove(tree.res + "/projects.dat");
    std::filesystem::create_directory(tree.res + "/projects.dat");  // a folder in the way
    editor.saveProjectDatabase();
    EXPECT_TRUE(std::filesystem::is_directory(tree.res + "/projects.dat"));
}

// A file whose read left something out is not written over: the rewrite
// after New Project or New Level would lose what was left out for good.
TEST(ProjectDatabase, AFileReadInPartIsNotWrittenOver) {
    std::string many;
    for (size_t k = 0; k <= projectDatabaseEntryLimit; ++k) many += "project:p" + std::to_string(k) + "\n";
    const std::string files[] = {"project:" + std::string(projectDatabaseLineLimit, 'x') + "\nproject:kept\n", many};
    for (const std::string& file : files) {
        ProjectTree tree;
        tree.file("projects.dat", file);
        editor.loadProjectDatabase();
        ASSERT_FALSE(editor.projects.empty());
        editor.projects.pushBack("new");
        editor.projectLevels.pushBack(Array<String>());
        editor.mainScripts.pushBack("main.lua");
        EXPECT_FALSE(editor.saveProjectDatabase());
        EXPECT_TRUE(tree.read("projects.dat") == file) << "the file was written over";
    }
    // A whole read is written again.
    ProjectTree tree;
    tree.file("projects.dat", "project:P\nmainscript:main.lua\n\n");
    editor.loadProjectDatabase();
    editor.projectLevels[0].push_back("A");
    EXPECT_TRUE(editor.saveProjectDatabase());
    EXPECT_EQ(tree.read("projects.dat"), "project:P\nlevel:A\nmainscript:main.lua\n\n");
}

TEST(ProjectPaths, TextsThatMayBecomePaths) {
    struct Case {
        const char* text;
        bool path;  // as a path below a folder
        bool name;  // as a project or level name
    };
    const Case cases[] = {
        {"level1", true, true},
        {"sub/file.txt", true, false},
        {"sub\\file.txt", true, false},
        {"file.txt", true, false},
        {"..", false, false},
        {"../x", false, false},
        {"a/../../x", false, false},
        {"a\\..\\x", false, false},
        {"a/..b", true, false},  // only a whole ".." part climbs
        {"/etc/passwd", false, false},
        {"\\x", false, false},
        {"~", false, false},
        {"~/x", false, false},
        {"a~", true, true},
        {"a\nb", false, false},
        {"a\rb", false, false},
        {"a\x7f", false, false},
        {"", false, false},
        {".", true, false},
        {"; touch x", true, true},  // never reaches a shell
    };
    for (const Case& c : cases) {
        EXPECT_EQ(safeRelativePath(c.text), c.path) << printable(c.text);
        EXPECT_EQ(safeName(c.text), c.name) << printable(c.text);
    }
}

TEST(ProjectPaths, LinksAreNotFollowedOut) {
    TempFolder root;
    const std::string inside = root / "project";
    std::filesystem::create_directories(inside + "/sub");
    std::filesystem::create_directories(root / "outside");
    std::filesystem::create_directory_symlink(root / "outside", inside + "/away");
    std::filesystem::create_directory_symlink(inside + "/sub", inside + "/near");
    EXPECT_TRUE(staysInside(inside + "/sub/file", inside));
    EXPECT_TRUE(staysInside(inside + "/new/file", inside + "/"));  // not there yet
    EXPECT_TRUE(staysInside(inside + "/near/file", inside));
    EXPECT_FALSE(staysInside(inside + "/away/file", inside));
    EXPECT_FALSE(staysInside(root / "outside", inside));
    EXPECT_FALSE(staysInside(root / "project2/x", inside));
}
