/*
 * Checks the object behind os() against temporary folders, real programs and prepared lists of
 * display modes. File tests build a tree in a TempFolder and compare the answers with the disk.
 * Screen mode tests install a function as the mode source, call screenModes, and examine both the
 * returned list and the global macModes that the call fills. Since that source and macModes are
 * shared by the whole process, those tests use a fixture that resets them.
 */
#include "os.h"

#include "os_test_support.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Goes through setAbsolute because a path built directly from text is relative, and even "/tmp"
// would then lie inside the resource folder.
Path at(const std::string& text) {
    Path path;
    path.setAbsolute(text);
    return path;
}

// Only the two 800x600 modes are usable: 640x480 is too small and 1024x768 with 8 bits too
// shallow.
std::vector<DisplayMode> partExampleModes() {
    return {{640, 480, 32, 60}, {800, 600, 16, 60}, {800, 600, 32, 60}, {1024, 768, 8, 60}};
}

// The 799, 599 and 15 entries each miss one limit by one. The last entry sits exactly on all three
// and is kept, its refresh rate of 0 being no reason to drop it.
std::vector<DisplayMode> refreshRateModes() {
    // Platform order: the same size at two rates and two depths, and the
    // limits of what is usable.
    return {{1024, 768, 16, 60}, {1024, 768, 32, 60}, {1024, 768, 16, 75}, {1024, 768, 32, 75},
            {799, 600, 32, 60},  {800, 599, 32, 60},  {800, 600, 15, 60},  {800, 600, 16, 0}};
}

std::vector<DisplayMode> noModes() { return {}; }

// Clears macModes on both sides of a test because screenModes only adds to it, and entries left by
// one test would spoil the counts of another.
class ScreenModesTest : public ::testing::Test {
protected:
    void SetUp() override { macModes.clear(); }
    void TearDown() override {
        setDisplayModeSource(nullptr);
        macModes.clear();
    }
};

// Appends the refresh rate because the key leaves it out, and modes that differ only in rate would
// otherwise look alike.
std::vector<std::string> describe(const Array<ScreenMode>& modes) {
    std::vector<std::string> texts;
    for (const ScreenMode& mode : modes)
        texts.push_back(screenModeKey(mode.width, mode.height, mode.bitDepth) + "@" + String(mode.refreshRate));
    return texts;
}

}  // namespace

// Both functions answer only whether something exists at the path, so neither can be used to tell
// a file from a folder.
TEST(Os, OneExistenceTestForFilesAndFolders) {
    TempFolder root;
    writeFile(root / "main.lua", "");
    EXPECT_TRUE(os()->fileExists(at(root.path)));
    EXPECT_TRUE(os()->folderExists(at(root / "main.lua")));
    EXPECT_TRUE(os()->fileExists(at(root / "main.lua")));
    EXPECT_FALSE(os()->fileExists(at(root / "missing")));
    EXPECT_FALSE(os()->folderExists(at(root / "missing")));
}

TEST(Os, RelativePathsAreTestedInTheResourceFolder) {
    TempFolder home;
    ScopedEnv setHome("HOME", home.path.c_str());
    writeFile(home / "save.txt", "");
    EXPECT_TRUE(os()->fileExists(Path("~/save.txt")));
    EXPECT_FALSE(os()->fileExists(Path("/tmp"))) << "a relative /tmp lies inside the resource folder";
}

// The result describes the state afterwards and not whether a folder was made: an existing folder
// gives true, a file of that name gives false.
TEST(Os, MkdirReportsWhetherTheFolderExistsAfterwards) {
    TempFolder root;
    writeFile(root / "file", "");
    EXPECT_TRUE(os()->mkdir(at(root / "levels")));
    EXPECT_TRUE(fs::is_directory(root / "levels"));
    EXPECT_TRUE(os()->mkdir(at(root / "levels"))) << "already there";
    EXPECT_FALSE(os()->mkdir(at(root / "missing/child"))) << "the parent must exist";
    EXPECT_FALSE(fs::exists(root / "missing"));
    EXPECT_FALSE(os()->mkdir(at(root / "file")));
}

TEST(Os, FolderContentsAreSortedRelativeNames) {
    TempFolder root;
    for (const char* name : {"b.kxl", "a.lua", "Z.png"}) writeFile(root / name, "");
    fs::create_directory(root / "levels");
    Array<Path> entries = os()->folderContents(at(root.path));
    ASSERT_EQ(entries.size(), 4u);
    std::vector<std::string> names, extensions;
    for (const Path& entry : entries) {
        names.push_back(entry.getRelative());
        extensions.push_back(entry.getExtension());
    }
    // The order is by character code, which puts the capital Z before the small a. A folder is
    // listed like a file and has an empty extension.
    EXPECT_EQ(names, (std::vector<std::string>{"Z.png", "a.lua", "b.kxl", "levels"}));
    EXPECT_EQ(extensions, (std::vector<std::string>{"png", "lua", "kxl", ""}));
    EXPECT_TRUE(os()->folderContents(at(root / "missing")).empty());
}

TEST(Os, CopyCopiesFilesAndFoldersAndReportsFailure) {
    TempFolder root;
    fs::create_directories(root / "project/scripts");
    writeFile(root / "project/scripts/main.lua", "function main() end");
    writeFile(root / "default.bmp", "BM");
    EXPECT_TRUE(os()->copy(at(root / "default.bmp"), at(root / "copy.bmp")));
    EXPECT_EQ(readFile(root / "copy.bmp"), "BM");
    // The target takes the place of the source folder itself: scripts ends up directly in release,
    // not in release/project.
    EXPECT_TRUE(os()->copy(at(root / "project"), at(root / "release")));
    EXPECT_EQ(readFile(root / "release/scripts/main.lua"), "function main() end");
    EXPECT_FALSE(os()->copy(at(root / "missing.bmp"), at(root / "x.bmp")));
    EXPECT_FALSE(fs::exists(root / "x.bmp"));
}

TEST(Os, ExecuteRunsTheProgramDirectly) {
    TempFolder root;
    // A shell would expand the variable, run the backquoted command and redirect the output. Here
    // the text reaches echo unchanged and comes back with the newline echo adds.
    EXPECT_EQ(os()->execute("echo", "$HOME `id` > out", ""), "$HOME `id` > out\n");
    // The third argument is the working directory. pwd may print the resolved path, so the
    // expected one is made canonical in case the temporary folder is reached through a link.
    EXPECT_EQ(os()->execute("pwd", "", root.path), fs::canonical(root.path).string() + "\n");
    EXPECT_EQ(os()->execute("no-such-tool.exe", "x", ""), "error");
}

TEST(Os, FixedAnswers) {
    EXPECT_EQ(os()->time(), 0);
    EXPECT_TRUE(os()->yesNo("sure?"));
    EXPECT_TRUE(os()->showMouse());
    EXPECT_TRUE(os()->init());
    EXPECT_TRUE(os()->perFrame());
    EXPECT_TRUE(os()->killWindow());
    // A writable array, because a string literal does not convert to a plain char pointer.
    char title[] = "t";
    EXPECT_TRUE(os()->createWindow(title));
    EXPECT_EQ(os(), os());
    ASSERT_NE(os()->window, nullptr);
    EXPECT_EQ(os()->window->width, 1024);
    EXPECT_EQ(os()->window->height, 768);
}

// The functions are hidden, not overridden, so the static type decides which one runs. Through an
// Os reference the same object finds no file and creates no folder; callers need the type that
// os() returns.
TEST(Os, TheBaseVersionsAreHiddenByThePlatformOnes) {
    TempFolder root;
    writeFile(root / "main.lua", "");
    Os& base = *os();
    EXPECT_FALSE(base.fileExists(at(root / "main.lua")));
    EXPECT_FALSE(base.mkdir(at(root / "levels")));
    EXPECT_FALSE(fs::exists(root / "levels"));
    EXPECT_TRUE(base.folderContents(at(root.path)).empty());
    EXPECT_TRUE(base.screenModes().empty());
    EXPECT_TRUE(os()->fileExists(at(root / "main.lua")));
}

// Reversed and filtered, the list is 800x600 with 32 bits, then with 16. The pass over neighbours
// swaps the two, which gives 16 before 32.
TEST_F(ScreenModesTest, KeepsUsableModesInReverseWithDepthsAscending) {
    setDisplayModeSource(partExampleModes);
    EXPECT_EQ(describe(os()->screenModes()), (std::vector<std::string>{"800X600X16@60", "800X600X32@60"}));
    Array<String> keys = macModes.indices();
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.end()),
              (std::vector<std::string>{"800X600X16", "800X600X32"}));
    ASSERT_NE(macModes["800X600X32"], nullptr);
    EXPECT_EQ(macModes["800X600X32"]->bitDepth, 32u);
}

TEST_F(ScreenModesTest, OnePassOnlyAndTheLaterRateKeepsTheKey) {
    setDisplayModeSource(refreshRateModes);
    // Reversed: 800x600x16@0, 1024x768x32@75, x16@75, x32@60, x16@60. The one
    // pass exchanges each neighbouring 32/16 pair, so the depths stay
    // interleaved by refresh rate.
    EXPECT_EQ(describe(os()->screenModes()),
              (std::vector<std::string>{"800X600X16@0", "1024X768X16@75", "1024X768X32@75", "1024X768X16@60",
                                        "1024X768X32@60"}));
    // Five modes share three keys because the rate is not part of a key. For 1024X768X32 the entry
    // at 75 remains, which comes later in platform order but earlier in the returned list.
    EXPECT_EQ(macModes.size(), 3u);
    EXPECT_EQ(macModes["1024X768X32"]->refreshRate, 75u);
}

// The second call returns nothing, yet both entries of the first remain. macModes therefore holds
// every mode seen so far and must not be read as the current list.
TEST_F(ScreenModesTest, MacModesGrowsAndIsNeverCleared) {
    setDisplayModeSource(partExampleModes);
    os()->screenModes();
    setDisplayModeSource(noModes);
    EXPECT_TRUE(os()->screenModes().empty());
    EXPECT_EQ(macModes.size(), 2u);
}

TEST_F(ScreenModesTest, NoDisplayGivesAnEmptyList) {
    // A null value removes the variable for the length of this scope, so no display can be found
    // even on a machine that has one.
    ScopedEnv noDisplay("DISPLAY", nullptr);
    EXPECT_TRUE(os()->screenModes().empty());
    EXPECT_TRUE(macModes.empty());
}

TEST_F(ScreenModesTest, TheTestScreenReportsThirtyTwoBits) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (tools/with-xvfb)";
    Array<ScreenMode> modes = os()->screenModes();
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes[0].bitDepth, 32u);
    // Looks the key up with count, which adds no entry for a missing one.
    EXPECT_EQ(macModes.count(screenModeKey(modes[0].width, modes[0].height, 32)), 1u);
}

TEST(Os, ModeKeys) {
    EXPECT_EQ(screenModeKey(1024, 768, 32), "1024X768X32");
    EXPECT_EQ(macStartMode, nullptr);
}
