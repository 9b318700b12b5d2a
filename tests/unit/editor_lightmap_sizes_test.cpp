// The editor's lightmap-size file: its bytes, what a read keeps of the table
// and of a damaged file, its name beside the level, and the save and the
// once-per-run load through the working folder.

#include "editorLightmapSizes.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "LittleEndian.hpp"
#include "editor.hpp"
#include "editor_test_support.hpp"
#include "level_test_support.hpp"
#include "os_test_support.hpp"

namespace {

using Sizes = Map<String, IntVector2d>;

std::string le32(int32_t n) {
    std::ostringstream out;
    writeInt32(&out, n);
    return out.str();
}

// A name record: the length, then the characters and a zero byte.
std::string name(const std::string& text) {
    return le32(static_cast<int32_t>(text.size())) + (text.empty() ? "" : text + std::string(1, '\0'));
}

std::string entry(const std::string& text, int32_t width, int32_t height) {
    return name(text) + le32(width) + le32(height);
}

std::string written(const Sizes& sizes) {
    std::ostringstream out;
    writeLightmapSizes(out, sizes);
    return out.str();
}

Sizes read(const std::string& bytes, Sizes sizes = Sizes(), bool* whole = nullptr) {
    std::istringstream in(bytes);
    const bool all = readLightmapSizes(in, sizes);
    if (whole) *whole = all;
    return sizes;
}

std::string shown(const Sizes& sizes) {
    std::string text;
    for (const auto& e : sizes)
        text += "[" + static_cast<const std::string&>(e.first) + "]" + std::to_string(e.second.x) + "x" +
                std::to_string(e.second.y) + " ";
    return text;
}

}  // namespace

TEST(LightmapSizesFile, BytesOfTheTable) {
    EXPECT_EQ(written(Sizes()), std::string("KXD1") + le32(0));

    Sizes sizes;
    sizes["wall"] = IntVector2d{512, 64};
    sizes[""] = IntVector2d{16, 32};
    sizes["Floor"] = IntVector2d{256, 256};
    // Ascending names; the empty one has a length of 0 and no zero byte.
    const std::string bytes = written(sizes);
    EXPECT_EQ(bytes,
              std::string("KXD1") + le32(3) + entry("", 16, 32) + entry("Floor", 256, 256) + entry("wall", 512, 64));
    bool whole = false;
    EXPECT_EQ(shown(read(bytes, Sizes(), &whole)), shown(sizes));
    EXPECT_TRUE(whole);
}

TEST(LightmapSizesFile, ReadingReplacesSameNamesAndKeepsTheRest) {
    Sizes before;
    before["a"] = IntVector2d{16, 16};
    before["b"] = IntVector2d{32, 32};
    const Sizes after = read(std::string("XXXX") + le32(2) + entry("b", 64, 128) + entry("c", 8, 8), before);
    EXPECT_EQ(shown(after), "[a]16x16 [b]64x128 [c]8x8 ");
}

TEST(LightmapSizesFile, DamagedFilesKeepTheEntriesBeforeTheDamage) {
    const std::string head = std::string("KXD1");
    const struct {
        const char* what;
        std::string bytes;
        const char* kept;
    } cases[] = {
        {"shorter than its header", "KXD", ""},
        {"a count far beyond the file", head + le32(-1) + entry("a", 16, 16), "[a]16x16 "},
        {"one entry short", head + le32(3) + entry("a", 16, 16) + entry("b", 32, 32), "[a]16x16 [b]32x32 "},
        {"a negative name length", head + le32(2) + entry("a", 16, 16) + le32(-5) + le32(1) + le32(1), "[a]16x16 "},
        {"a name longer than the file", head + le32(2) + entry("a", 16, 16) + le32(0x7fffffff) + le32(1) + le32(1),
         "[a]16x16 "},
        {"the height cut off", head + le32(2) + entry("a", 16, 16) + name("bb") + le32(8), "[a]16x16 "},
    };
    for (const auto& c : cases) {
        bool whole = true;
        EXPECT_EQ(shown(read(c.bytes, Sizes(), &whole)), c.kept) << c.what;
        EXPECT_FALSE(whole) << c.what;
    }
}

TEST(LightmapSizesFile, NamedBesideTheLevelFile) {
    leveltest::CurrentLevel l;
    Path absolute;
    absolute.setAbsolute("/data/a.kxl");
    const struct {
        Path level;
        const char* expected;
    } cases[] = {
        {Path("world/a/a.kxl"), "world/a/a_lightmapsizes.dat"},
        {Path("act.2/a.kxl"), "act.2/a_lightmapsizes.dat"},
        {Path("../w/a.kxl"), "../w/a_lightmapsizes.dat"},
        {absolute, "_lightmapsizes.dat"},
    };
    for (const auto& c : cases) {
        l.scene.path = c.level;
        EXPECT_EQ(lightmapSizesFileName(), c.expected);
    }
}

class LightmapSizesOnDisk : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories("world/a"); }

    ScratchLightmapSizes scratch;
    leveltest::CurrentLevel l;
};

TEST_F(LightmapSizesOnDisk, EachLevelsFileReadOnceAndSavedWithEveryLevelsEntries) {
    l.scene.path = Path("world/a/a.kxl");
    editor.loadLightmapSizes();
    EXPECT_FALSE(lmSizesLoaded) << "no file yet: tried again later";

    writeFile("world/a/a_lightmapsizes.dat", std::string("KXD1") + le32(1) + entry("wall", 512, 64));
    editor.loadLightmapSizes();
    EXPECT_TRUE(lmSizesLoaded);
    EXPECT_EQ(shown(lmSizes), "[wall]512x64 ");

    // Read once: what the table holds now is not replaced by the file again.
    lmSizes["wall"] = IntVector2d{128, 128};
    editor.loadLightmapSizes();
    EXPECT_EQ(shown(lmSizes), "[wall]128x128 ");

    // A second level's file is read too, into the table: its save keeps the sizes stored
    // there and holds the first level's entries as well.
    writeFile("b_lightmapsizes.dat", std::string("KXD1") + le32(1) + entry("roof", 8, 8));
    l.scene.path = Path("b.kxl");
    editor.loadLightmapSizes();
    lmSizes["door"] = IntVector2d{32, 16};
    editor.saveLightmapSizes();
    EXPECT_EQ(readFile("b_lightmapsizes.dat"),
              std::string("KXD1") + le32(3) + entry("door", 32, 16) + entry("roof", 8, 8) + entry("wall", 128, 128));
}
