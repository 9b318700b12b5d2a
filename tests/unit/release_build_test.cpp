// Saving the edited level and the release build of a project, in a scratch
// tree whose "res" is the resource folder and the working folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "EditorAlerts.hpp"
#include "ResourceFolder.hpp"
#include "SystemServices.hpp"
#include "editorSave.hpp"
#include "level.hpp"
#include "level_test_support.hpp"
#include "project_test_support.hpp"
#include "releaseBuild.hpp"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

Lines feed() { return Lines(editorFeed.messages.begin(), editorFeed.messages.end()); }

// Gives the tree a tools folder holding the real compiler and packer, and no
// builds folder yet (the first build makes it); returns the tools folder.
std::string withRealTools(const ProjectTree& tree) {
    const std::string tools = tree.root / "tools";
    fs::create_directories(tools);
    fs::copy_file(ORRERY_KXSCOMPILE, tools + "/kxscompiler.exe");
    fs::copy_file(ORRERY_KXTPACK, tools + "/kxtpacker.exe");
    return tools;
}

// The open level: a loaded level of its own that is current while the test
// runs; it and every level made meanwhile go afterwards.
class OpenLevel {
public:
    explicit OpenLevel(const char* name) {
        level = new Level;
        loadedLevels.push_back(level);
        level->name = name;
        level->scriptInit(false);
        opened = level;
    }
    ~OpenLevel() {
        level = saved;
        while (loadedLevels.size() > savedCount) {
            delete loadedLevels.back();
            loadedLevels.pop_back();
        }
    }
    OpenLevel(const OpenLevel&) = delete;
    OpenLevel& operator=(const OpenLevel&) = delete;

    Level* opened = nullptr;

private:
    Level* saved = level;
    size_t savedCount = loadedLevels.size();
};

// A level file holding one null of that name, at a path below the working folder.
void writeLevel(const std::string& path, const char* mark) {
    fs::create_directories(fs::path(path).parent_path());
    leveltest::CurrentLevel made;
    made.scene.add(mark, "null");
    ASSERT_TRUE(made.scene.save(Path(path), true)) << path;
}

// The database of one project P with these levels, the one at open being open.
void openProject(const Lines& levels, int open) {
    editor.projects = {"P"};
    editor.projectLevels = {Array<String>(levels.begin(), levels.end())};
    editor.mainScripts = {"main.lua"};
    editor.scripts = {"main.lua"};
    editor.kxtpackerEntries.clear();
    editor.miscEntries.clear();
    editor.mainScriptName = "main.lua";
    editor.currentProject = 0;
    editor.currentLevel = open;
}

// The texts this process's main log gained since the mark.
Lines mainLogSince(size_t mark) {
    const std::string log = scripttest::channelLog("main");
    Lines lines;
    size_t start = mark;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(start, end - start);
        const size_t text = line.find("]: ");
        lines.push_back(text == std::string::npos ? line : line.substr(text + 3));
        start = end + 1;
    }
    return lines;
}

bool has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void copyInto(const std::string& file, const std::string& folder) {
    fs::copy_file(file, fs::path(folder) / fs::path(file).filename(), fs::copy_options::overwrite_existing);
}

}  // namespace

TEST(LevelSave, SaveReportsInTheFeed) {
    ProjectTree tree;
    OpenLevel open("L");
    level->path = Path("L.kxl");
    editor.saveLevel();
    EXPECT_TRUE(fs::exists(tree.res + "/L.kxl"));
    EXPECT_TRUE(saveLevelHL(Path("copy.kxl"), false));
    EXPECT_FALSE(saveLevelHL(Path("missing/L.kxl"), true));
    EXPECT_EQ(feed(), (Lines{"Level saved successfully!", "Level saved successfully!", "Level save error"}));
}

// An open level without a name takes "editorLevel" for good, and stays the
// current, visible level with its Lua table.
TEST(ReleaseBuild, ConvertingKeepsTheOpenLevel) {
    ProjectTree tree;
    OpenLevel open("");
    level->add("kept", "null");
    writeLevel("A/A.kxl", "markA");
    developerToRelease("A/A.kxl", "A.release.kxl");
    EXPECT_EQ(level, open.opened);
    EXPECT_EQ(level->name, "editorLevel");
    EXPECT_TRUE(level->visible);
    EXPECT_EQ(scripttest::eval("obj.kept ~= nil"), "true");
    EXPECT_TRUE(fs::exists(tree.res + "/A.release.kxl"));
    EXPECT_EQ(loadedLevels.back(), open.opened);  // the temporary level is gone
    EXPECT_TRUE(feed().empty());
}

// The first build of a fresh tree, whole, with the real compiler and packer,
// then the release folder moved away from any tools folder and started with
// the engine.
TEST(ReleaseBuild, ProjectIntoAReleaseFolderThatRunsOnItsOwn) {
    ProjectTree tree;
    const std::string tools = withRealTools(tree);
    for (const char* asset : {"developer.kxf", "developer.kxt", "default.bmp"})
        copyInto(std::string(ORRERY_BUILD_TOOLS) + asset, tools);
    fs::create_directories(tools + "/shaders");
    tree.file("../tools/shaders/one.fp", "program");

    tree.file("P/main.lua",
              "function main()\n"
              "  level.load('B/B.kxl')\n"
              "  local verdict = io.open('verdict.txt', 'w')\n"
              "  verdict:write(obj.markB and 'ok' or 'no markB')\n"
              "  verdict:close()\n"
              "  os.exit()\n"
              "end\n");
    tree.file("P/extra/more.lua", "x = 1\n");
    tree.file("P/pack.txt", "DEST:../builds/P/textures.kxt\nimages/one.bmp\n");
    tree.file("P/images/one.bmp", "BMpicture");
    tree.file("P/files.txt", "data/table.txt\n\nplain.txt\n");
    tree.file("P/data/table.txt", "table");
    tree.file("P/plain.txt", "plain");
    writeLevel("P/A/A.kxl", "markA");
    writeLevel("P/C/C.kxl", "markC");
    openProject({"A", "B", "C"}, 1);
    editor.scripts = {"main.lua", "extra/more.lua"};
    editor.kxtpackerEntries = {"P/pack.txt"};
    editor.miscEntries = {"files.txt"};
    OpenLevel open("B");
    level->add("markB", "null");
    const size_t logMark = scripttest::channelLog("main").size();

    buildFinal();

    const std::string release = tree.root / "builds/P/";
    EXPECT_EQ(feed(), (Lines{"Level saved successfully!", "Release built in ../builds/P/"}));
    const Lines log = mainLogSince(logMark);
    const auto at = [&log](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
    EXPECT_LT(at("Release build: wrote ../builds/P/B/B.kxl"), at("Release build: wrote ../builds/P/A/A.kxl"));
    EXPECT_LT(at("Release build: wrote ../builds/P/A/A.kxl"), at("Release build: wrote ../builds/P/C/C.kxl"));
    EXPECT_LT(at("Release build: wrote ../builds/P/C/C.kxl"), static_cast<long>(log.size()));
    EXPECT_TRUE(has(log, "Release build: wrap_oal.dll is not needed on this platform, skipped"));
    EXPECT_TRUE(has(log, "Release build: OpenAL32.dll is not needed on this platform, skipped"));
    EXPECT_EQ(tree.read("P/kxscompiler.txt"), "DEST:../builds/P/\nmain.lua\nextra/more.lua\n");
    EXPECT_EQ(scripttest::readFile(release + "main.lua").substr(0, 4), "KXS1");
    EXPECT_EQ(scripttest::readFile(release + "extra/more.lua").substr(0, 4), "KXS1");
    EXPECT_EQ(scripttest::readFile(release + "P.bat"), "P.exe main.lua");
    EXPECT_EQ(scripttest::readFile(release + "textures.kxt").substr(0, 4), "KXT1");
    EXPECT_EQ(scripttest::readFile(release + "data/table.txt"), "table");
    EXPECT_EQ(scripttest::readFile(release + "plain.txt"), "plain");
    EXPECT_EQ(scripttest::readFile(release + "shaders/one.fp"), "program");
    for (const char* asset : {"developer.kxf", "developer.kxt", "default.bmp"})
        EXPECT_TRUE(fs::exists(release + asset)) << asset;
    EXPECT_EQ(fs::file_size(release + "P.exe"), fs::file_size(programFile()));
    // The open level is current and visible again, with its table.
    EXPECT_EQ(level, open.opened);
    EXPECT_TRUE(level->visible);
    EXPECT_EQ(scripttest::eval("obj.markB ~= nil"), "true");

    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "starting the release needs a display";
    TempFolder elsewhere;
    const std::string moved = elsewhere / "P";
    fs::rename(release, moved);
    // This test's own program is the running engine the build copied; the
    // engine binary stands in for it.
    fs::copy_file(ORRERY_ENGINE, moved + "/P.exe", fs::copy_options::overwrite_existing);
    TempFolder home;
    ScopedEnv noResources("ORRERY_RESOURCES", nullptr);
    ScopedEnv ownHome("HOME", home.path.c_str());
    ScopedEnv noData("XDG_DATA_HOME", nullptr);
    ScopedEnv noSound("ALSOFT_DRIVERS", "null");
    const std::string output = runProgram(moved + "/P.exe", "", moved);
    EXPECT_EQ(scripttest::readFile(moved + "/verdict.txt"), "ok") << output;
}

// What the tools are handed: their arguments exactly, in the resource folder,
// and never through a shell.
TEST(ReleaseBuild, ToolsGetTheirArgumentsAsGiven) {
    ProjectTree tree;
    fs::create_directories(tree.root / "builds");
    const std::string record = tree.root / "record.txt";
    const std::string fake =
        "#!/bin/sh\nprintf '%s|%s|%s|%s\\n' \"${0##*/}\" \"$(pwd -P)\" \"$#\" \"$1\" >> '" + record + "'\n";
    for (const char* tool : {"kxscompiler.exe", "kxtpacker.exe"}) {
        tree.file(std::string("../tools/") + tool, fake);
        fs::permissions(tree.root / "tools/" + tool, fs::perms::owner_all);
    }
    tree.file("P/placeholder", "");
    openProject({"A"}, 0);
    editor.kxtpackerEntries = {"lists/one list.txt", "; touch x"};
    OpenLevel open("A");

    buildFinal();

    const std::string res = fs::canonical(tree.res).string();
    EXPECT_EQ(scripttest::readFile(record), "kxscompiler.exe|" + res + "|1|P/kxscompiler.txt\n" + "kxtpacker.exe|" +
                                                res + "|1|lists/one list.txt\n" + "kxtpacker.exe|" + res +
                                                "|1|; touch x\n");
    EXPECT_FALSE(fs::exists(tree.res + "/x"));
    EXPECT_FALSE(fs::exists(tree.root / "x"));
}

// A script that does not compile and a picture the packer cannot store: the
// feed says what the tools said, so a build that went wrong does not pass for
// a good one, and the release of the earlier build stays as it was.
TEST(ReleaseBuild, ToolsProblemsReachTheFeed) {
    ProjectTree tree;
    withRealTools(tree);
    tree.file("P/main.lua", "function main() end\n");
    openProject({"A"}, 0);
    OpenLevel open("A");
    buildFinal();
    ASSERT_EQ(feed(), (Lines{"Level saved successfully!", "Release built in ../builds/P/"}));
    editorFeed.messages.clear();
    editorFeed.types.clear();

    tree.file("P/broken.lua", "x = = 1\n");
    tree.file("P/pack.txt", "DEST:../builds/P/textures.kxt\nmissing.bmp\n");
    editor.scripts = {"main.lua", "broken.lua"};
    editor.kxtpackerEntries = {"P/pack.txt"};
    buildFinal();

    EXPECT_EQ(feed(), (Lines{"Level saved successfully!",
                             "Build Error: kxscompiler.exe: kxscompile: P/broken.lua:1: unexpected symbol near '='",
                             "Build Error: kxtpacker.exe: kxtpack: P/missing.bmp: No such file or directory",
                             "Build Error: No release was built; the earlier one is kept"}));
    EXPECT_EQ(scripttest::readFile(tree.root / "builds/P/main.lua").substr(0, 4), "KXS1");
    EXPECT_FALSE(fs::exists(tree.root / "builds/P/broken.lua"));
    EXPECT_FALSE(fs::exists(tree.root / "builds/P/textures.kxt"));
    EXPECT_FALSE(fs::exists(tree.root / "builds/P.previous"));
}

// A level listed twice by one name is one file: the release holds it as it is
// open, unsaved changes included, not as its saved file had it.
TEST(ReleaseBuild, ALevelListedTwiceShipsAsItIsOpen) {
    ProjectTree tree;
    withRealTools(tree);
    tree.file("P/main.lua", "function main() end\n");
    writeLevel("P/A/A.kxl", "fromFile");
    openProject({"A", "A"}, 0);
    OpenLevel open("A");
    level->add("fromMemory", "null");

    buildFinal();

    ASSERT_EQ(feed(), (Lines{"Level saved successfully!", "Release built in ../builds/P/"}));
    const std::string shipped = scripttest::readFile(tree.root / "builds/P/A/A.kxl");
    EXPECT_NE(shipped.find("fromMemory"), std::string::npos);
    EXPECT_EQ(shipped.find("fromFile"), std::string::npos);
    EXPECT_EQ(level, open.opened);
}

// Without "../builds" and "../tools": the builds folder is made; the missing
// tools folder is said and the build goes on as far as it can (the list file
// is written, the missing tools are logged), then leaves no release.
TEST(ReleaseBuild, MissingBuildsAndToolsFolders) {
    ProjectTree tree;
    tree.file("P/placeholder", "");
    openProject({"A"}, 0);
    OpenLevel open("A");
    const size_t logMark = scripttest::channelLog("main").size();

    buildFinal();

    EXPECT_EQ(feed(), (Lines{"Build Error: Tools folder not found", "Level saved successfully!",
                             "Build Error: No release was built"}));
    EXPECT_TRUE(fs::is_directory(tree.root / "builds"));
    EXPECT_FALSE(fs::exists(tree.root / "builds/P"));
    EXPECT_EQ(tree.read("P/kxscompiler.txt"), "DEST:../builds/P/\nmain.lua\n");
    EXPECT_TRUE(has(mainLogSince(logMark), "Release build: kxscompiler.exe not found in a tools folder, skipped"));
}

// What a build refuses or reports instead of making: each row a database and
// project files, the feed it gives, and a path that must not exist afterwards;
// none leaves a release.
TEST(ReleaseBuild, RefusalsAndReportedProblems) {
    struct Case {
        const char* what;
        Lines projects;
        Lines levels;
        int open;
        Lines misc;  // misc entries, each list file holding listText
        const char* listText;
        Lines feed;
        const char* absent;  // below the scratch root
    };
    const Case cases[] = {
        {"no open project", {"P"}, {"A"}, -1, {}, "", {"Build Error: No project is open"}, "builds/P"},
        {"project name climbing", {".."}, {"A"}, 0, {}, "", {"Build Error: Refused project name '..'"}, "A"},
        {"project name with a folder",
         {"x/P"},
         {"A"},
         0,
         {},
         "",
         {"Build Error: Refused project name 'x/P'"},
         "builds/x"},
        {"empty project name", {""}, {"A"}, 0, {}, "", {"Build Error: Refused project name ''"}, "builds/A"},
        {"project name with a dot",
         {"P.x"},
         {"A"},
         0,
         {},
         "",
         {"Build Error: Refused project name 'P.x'"},
         "builds/P.x"},
        {"project name with a control character",
         {"P\n"},
         {"A"},
         0,
         {},
         "",
         {"Build Error: Refused project name 'P?'"},
         "builds/P\n"},
        {"level name climbing",
         {"P"},
         {"A", "../../x"},
         0,
         {},
         "",
         {"Level saved successfully!", "Build Error: Refused level name '../../x'",
          "Build Error: No release was built"},
         "x"},
        {"open level name from home",
         {"P"},
         {"~"},
         0,
         {},
         "",
         {"Build Error: Refused level name '~'", "Build Error: No release was built"},
         "builds/P/~"},
        {"misc list outside the project",
         {"P"},
         {"A"},
         0,
         {"../list.txt"},
         "",
         {"Level saved successfully!", "Build Error: Refused misc list '../list.txt'",
          "Build Error: No release was built"},
         "builds/P/plain.txt"},
        {"misc lines leading out",
         {"P"},
         {"A"},
         0,
         {"files.txt"},
         "../up.txt\n/etc/hostname\n~/x\nbad\x01name\n",
         {"Level saved successfully!", "Build Error: Refused misc file '../up.txt'",
          "Build Error: Refused misc file '/etc/hostname'", "Build Error: Refused misc file '~/x'",
          "Build Error: Refused misc file 'bad?name'", "Build Error: No release was built"},
         "builds/up.txt"},
        {"misc line through a link out of the project",
         {"P"},
         {"A"},
         0,
         {"files.txt"},
         "away/secret.txt\n",
         {"Level saved successfully!", "Build Error: Refused misc file 'away/secret.txt'",
          "Build Error: No release was built"},
         "builds/P/away/secret.txt"},
        {"level never saved",
         {"P"},
         {"A", "C"},
         0,
         {},
         "",
         {"Level saved successfully!", "Build Error: Level P/C/C.kxl could not be converted",
          "Build Error: No release was built"},
         "builds/P/C/C.kxl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectTree tree;
        fs::create_directories(tree.root / "builds");
        fs::create_directories(tree.root / "tools");
        tree.file("up.txt", "outside");
        tree.file("list.txt", "plain.txt\n");
        tree.file("../outside/secret.txt", "secret");
        tree.file("P/files.txt", c.listText);
        tree.file("P/plain.txt", "plain");
        fs::create_directory_symlink(tree.root / "outside", tree.res + "/P/away");
        openProject(c.levels, c.open);
        editor.projects = Array<String>(c.projects.begin(), c.projects.end());
        editor.miscEntries = Array<String>(c.misc.begin(), c.misc.end());
        OpenLevel open(c.open >= 0 ? c.levels[c.open].c_str() : "");

        buildFinal();

        EXPECT_EQ(feed(), c.feed);
        EXPECT_FALSE(fs::exists(tree.root / c.absent));
        EXPECT_FALSE(fs::exists(tree.root / "builds/P"));
    }
}
