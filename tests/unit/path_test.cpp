/*
 * Checks how a path keeps its text and whether it is relative or absolute, and what is derived
 * from the two. Relative paths are joined to the resource folder or, when they begin with the home
 * sign, expanded from HOME; absolute ones come back unchanged. Comparison looks at the text alone.
 * The name operations are run over a table of awkward names, where the extension and directory
 * rules can be read off row by row.
 */
#include "os.h"

#include "ResourceFolder.hpp"
#include "os_test_support.hpp"

#include <gtest/gtest.h>

namespace {

// The constructor makes a relative path even from text with a leading slash; only setAbsolute
// makes an absolute one.
Path absolutePath(const char* text) {
    Path path;
    path.setAbsolute(text);
    return path;
}

}  // namespace

TEST(Path, KindsAndSetting) {
    Path empty;
    EXPECT_FALSE(empty.set());
    EXPECT_EQ(empty.getRelative(), "");

    Path relative("levels/a.kxl");
    EXPECT_TRUE(relative.set());
    EXPECT_EQ(relative.getRelative(), "levels/a.kxl");
    EXPECT_EQ(Path(String("x")).getRelative(), "x");

    Path absolute = absolutePath("/tmp/a.kxl");
    EXPECT_EQ(absolute.getRelative(), "");
    EXPECT_EQ(absolute.getAbsolute(), "/tmp/a.kxl");
    // Setting a relative text also changes the kind, otherwise getRelative would still give an
    // empty text.
    absolute.setRelative("b.kxl");
    EXPECT_EQ(absolute.getRelative(), "b.kxl");

    Path cleared = absolutePath("/tmp/a.kxl");
    cleared.clear();
    EXPECT_FALSE(cleared.set());
    EXPECT_EQ(cleared.getAbsolute(), "") << "stays absolute, so no resource folder is added";
}

TEST(Path, ComparesTextsOnly) {
    EXPECT_TRUE(Path("a/b") == absolutePath("a/b"));
    EXPECT_FALSE(Path("a/b") != absolutePath("a/b"));
    EXPECT_TRUE(Path("a/b") != Path("a/c"));
    // The order is by character code, so capital B (66) comes before small a (97).
    EXPECT_TRUE(Path("B") < Path("a"));
    EXPECT_FALSE(Path("a") < absolutePath("a"));

    // As a map key, a relative and an absolute path with the same text are one entry, which is why
    // b.png is counted twice.
    Map<Path, int> counts;
    counts[Path("b.png")] += 1;
    counts[absolutePath("b.png")] += 1;
    counts[Path("a.png")] += 1;
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[Path("b.png")], 2);
    EXPECT_EQ(counts.indices()[0], Path("a.png"));
}

TEST(Path, AbsoluteJoinsTheResourceFolderOrExpandsTheHome) {
    ScopedEnv home("HOME", "/home/player");
    // An empty relative path gives the resource folder itself, ending in a slash. Joining is plain
    // appending, so "/tmp" yields a double slash.
    String resources = Path("").getAbsolute();
    EXPECT_EQ(resources, lookUpResourceFolder());
    EXPECT_EQ(resources, os()->resourceBase);
    EXPECT_TRUE(os()->resourceBaseKnown);
    EXPECT_EQ(resources.back(), '/');

    struct Case {
        Path path;
        std::string absolute;
    } cases[] = {
        {Path("levels/a.kxl"), resources + "levels/a.kxl"},
        {Path("/tmp"), resources + "/tmp"},  // a relative path stays in the resource folder
        {Path("~/x/y.log"), "/home/player/x/y.log"},
        {Path("~"), "/home/player"},
        {Path("~other/x"), "~other/x"},
        {absolutePath("~/x"), "~/x"},
        {absolutePath("/etc/hosts"), "/etc/hosts"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.path.getAbsolute(), c.absolute) << c.absolute;
}

TEST(Path, NameOperations) {
    struct Case {
        const char* text;
        const char* filename;
        // Cut at the first dot of the file name: "x.tar.gz" gives "x".
        const char* filenameNoExtension;
        // Everything after the last dot of the whole text, folders included, so "a.b/c" gives
        // "b/c".
        const char* extension;
        // Cut at the first dot of the whole text, even one in a folder name:
        // "levels/old.2/map.kxl" gives "levels/old".
        const char* relativeNoExtension;
        // Keeps its closing separator, which may be a slash or a backslash.
        const char* directory;
        const char* relativeStem;  // only the file name's extension goes
    } cases[] = {
        {"a/b/c.png", "c.png", "c", "png", "a/b/c", "a/b/", "a/b/c"},
        {"a\\b.png", "b.png", "b", "png", "a\\b", "a\\", "a\\b"},
        {"/c.png", "/c.png", "/c", "png", "/c", "", "/c"},  // index 0 is never a separator
        {"a/", "", "", "", "a/", "a/", "a/"},
        {"", "", "", "", "", "", ""},
        {"x.tar.gz", "x.tar.gz", "x", "gz", "x", "", "x.tar"},
        {"levels/old.2/map.kxl", "map.kxl", "map", "kxl", "levels/old", "levels/old.2/", "levels/old.2/map"},
        {"a.b/c", "c", "c", "b/c", "a", "a.b/", "a.b/c"},
        {"../up.lua", "up.lua", "up", "lua", "", "../", "../up"},
        {".hidden", ".hidden", "", "hidden", "", "", ""},
        {"noext", "noext", "noext", "", "noext", "", "noext"},
    };
    for (const Case& c : cases) {
        Path path(c.text);
        EXPECT_EQ(path.getFilename(), c.filename) << c.text;
        EXPECT_EQ(path.getFilenameNoExtension(), c.filenameNoExtension) << c.text;
        EXPECT_EQ(path.getExtension(), c.extension) << c.text;
        EXPECT_EQ(path.getRelativeNoExtension(), c.relativeNoExtension) << c.text;
        EXPECT_EQ(path.getRelativeDirectory(), c.directory) << c.text;
        EXPECT_EQ(path.getRelativeStem(), c.relativeStem) << c.text;
        EXPECT_EQ(path.getRelativeTo("a"), "") << c.text;
    }
}

// The file name and extension are read from the absolute text too, while the relative parts stay
// empty.
TEST(Path, AbsolutePathsHaveNoRelativeParts) {
    Path path = absolutePath("/data/map.kxl");
    EXPECT_EQ(path.getRelativeNoExtension(), "");
    EXPECT_EQ(path.getRelativeStem(), "");
    EXPECT_EQ(path.getRelativeDirectory(), "");
    EXPECT_EQ(path.getFilename(), "map.kxl");
    EXPECT_EQ(path.getExtension(), "kxl");
    EXPECT_EQ(path.getRelativeTo("/data"), "");
}
