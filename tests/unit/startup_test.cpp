// The start-up before the window: the command line, and game or editor mode
// chosen by the "EDITOR" marker. The mode tests run the start in a child
// process of their own (fresh settings, Lua state and logs) and read its main
// log afterwards.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "camera.hpp"
#include "conf.hpp"
#include "editor.hpp"
#include "level.hpp"
#include "os_test_support.hpp"
#include "script.hpp"
#include "shell_tables.hpp"
#include "startup.hpp"

namespace {

struct CommandLineCase {
    std::vector<std::string> arguments;  // after the program path
    int width;
    int height;
    bool windowed;
};

Conf readArguments(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{"orrery"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(&word[0]);
    Conf settings;
    settings.currentWindowed = true;
    readCommandLine(static_cast<int>(argv.size()), argv.data(), settings);
    return settings;
}

bool contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (line == text) return true;
    return false;
}

// Collects what differs from the expectation, for the child's report.
struct Problems {
    std::string text;
    void expect(bool holds, const std::string& what) {
        if (!holds) text += what + "\n";
    }
    [[noreturn]] void exit() {
        std::fputs(text.c_str(), stderr);
        std::exit(text.empty() ? 0 : 1);
    }
};

const char* startScript = "ranMainLua = true\nfunction main() end\n";

struct Folder {
    explicit Folder(const std::string& at) : path(at) { std::filesystem::create_directories(path); }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

// One scratch folder the child shares: the home and the resource folder, with
// the start script, inside it; the environment points at them.
struct StartFolders {
    StartFolders() { writeFile(resources / "main.lua", startScript); }
    SharedTempFolder scratch;
    Folder home{scratch / "home"};
    Folder resources{scratch / "res"};
    ScopedEnv setHome{"HOME", home.path.c_str()};
    ScopedEnv noXdg{"XDG_DATA_HOME", nullptr};
    ScopedEnv setResources{"ORRERY_RESOURCES", resources.path.c_str()};
    ScopedEnv toStderr{"ORRERY_ALERTS", "stderr"};
};

// The start as the program makes it when given no arguments.
bool startWithoutArguments() {
    char program[] = "orrery";
    char* argv[] = {program};
    return startEngine(1, argv);
}

}  // namespace

TEST(CommandLine, SetsTheCurrentWindowValues) {
    const CommandLineCase cases[] = {
        {{}, 1024, 768, true},
        {{"-w", "800", "-h", "600"}, 800, 600, true},
        // A number after "-h" is taken before one after "-w".
        {{"-w", "-h", "600", "800"}, 800, 600, true},
        {{"-h", "-w", "600", "800"}, 800, 600, true},
        {{"-fullscreen"}, 1024, 768, false},
        {{"-w", "640", "-fullscreen", "-h", "480"}, 640, 480, false},
        // Numbers that no option asks for, and options without a number, change nothing.
        {{"800", "600"}, 1024, 768, true},
        {{"-w"}, 1024, 768, true},
        // A later option wins.
        {{"-w", "800", "-w", "900"}, 900, 768, true},
        // An option word where a number is awaited is read as the option.
        {{"-w", "-fullscreen", "700"}, 700, 768, false},
    };
    for (const CommandLineCase& c : cases) {
        std::string label;
        for (const std::string& a : c.arguments) label += a + " ";
        Conf settings = readArguments(c.arguments);
        EXPECT_EQ(settings.currentWidth, c.width) << label;
        EXPECT_EQ(settings.currentHeight, c.height) << label;
        EXPECT_EQ(settings.currentWindowed, c.windowed) << label;
        // The requested values, which the window opens with, are left alone.
        EXPECT_EQ(settings.requestedWidth, 1024) << label;
        EXPECT_EQ(settings.requestedHeight, 768) << label;
        EXPECT_TRUE(settings.requestedWindowed) << label;
    }
}

TEST(CommandLine, TheProgramPathIsReadLikeAnyArgument) {
    std::string words[] = {"-w", "320"};
    char* argv[] = {&words[0][0], &words[1][0]};
    Conf settings;
    readCommandLine(2, argv, settings);
    EXPECT_EQ(settings.currentWidth, 320);
}

TEST(StartEngine, GameModeRunsTheStartScript) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    StartFolders folders;
    EXPECT_EXIT(
        {
            Problems p;
            p.expect(startWithoutArguments(), "start failed");
            p.expect(!conf->editorMode, "editor mode");
            p.expect(conf->scriptFile == "main.lua", "script file " + conf->scriptFile);
            p.expect(!editor.isVisible(), "editor shown");
            p.expect(luaText("ranMainLua") == "true", "main.lua not run");
            p.expect(loadedLevels.size() == 1 && loadedLevels[0] == level, "first level");
            p.expect(level->fog.color.x == 1 && level->fog.color.y == 1 && level->fog.color.z == 1, "fog colour");
            p.expect(conf->glowOn, "glow off");
            p.exit();
        },
        ::testing::ExitedWithCode(0), "");
    std::vector<std::string> lines = mainLogTexts(folders.home.path);
    EXPECT_TRUE(contains(lines, "user script load success"));
    EXPECT_TRUE(contains(lines, "script init success"));
}

TEST(StartEngine, EditorMarkerRunsAnEmptyMainInstead) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    StartFolders folders;
    writeFile(folders.resources / "EDITOR", "");
    EXPECT_EXIT(
        {
            Problems p;
            p.expect(startWithoutArguments(), "start failed");
            p.expect(conf->editorMode, "not in editor mode");
            p.expect(conf->scriptFile.empty(), "script file " + conf->scriptFile);
            p.expect(editor.isVisible(), "editor hidden");
            p.expect(luaText("ranMainLua") == "nil", "main.lua was run");
            p.expect(luaText("type(main)") == "function", "no main function");
            p.expect(level->fog.color.x == 0 && level->fog.color.y == 0 && level->fog.color.z == 0, "fog colour");
            p.expect(!conf->glowOn, "glow on");
            p.exit();
        },
        ::testing::ExitedWithCode(0), "");
    std::vector<std::string> lines = mainLogTexts(folders.home.path);
    EXPECT_FALSE(contains(lines, "user script load success"));
    EXPECT_TRUE(contains(lines, "script init success"));
}

TEST(StartEngine, AnEditorFolderCountsAsTheMarker) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    StartFolders folders;
    std::filesystem::create_directory(folders.resources / "EDITOR");
    EXPECT_EXIT(
        {
            Problems p;
            p.expect(startWithoutArguments(), "start failed");
            p.expect(conf->editorMode && editor.isVisible(), "not in editor mode");
            p.exit();
        },
        ::testing::ExitedWithCode(0), "");
}
