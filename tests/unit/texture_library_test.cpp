// Texture libraries: the directory reader with its console lines, the lookup
// of stored files by relative path across libraries (read here through the
// header reads, which need no OpenGL), and directories that claim more than
// their file holds.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ScriptConsole.hpp"
#include "image_test_support.hpp"
#include "jpeg_fixture.hpp"
#include "os_test_support.hpp"
#include "script_test_support.hpp"
#include "texture.hpp"
#include "textureLibrary.hpp"

namespace {

// The low byte goes out first, whatever the machine's own byte order: 264 (0x108) becomes 08 01 00
// 00.
std::string u32(uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    return bytes;
}

// The length leaves out the closing zero, so "a.tga" takes 4 + 5 + 1 = 10 bytes. An empty name is
// its zero length alone, with no closing zero after it.
std::string record(const std::string& name) {
    return name.empty() ? u32(0) : u32(static_cast<uint32_t>(name.size())) + name + '\0';
}

// A TGA header of the given sizes, 24-bit, no pixels: enough for loadHeader.
std::string tgaHeader(int width, int height) { return imagetest::text(imagetest::tgaHeader(2, width, height, 24)); }

struct Entry {
    std::string name;
    // One past the stored file's last byte, counted from the start of the data area. The file
    // begins at the previous entry's end, or at 0 for the first entry.
    uint32_t end;
};

std::string library(const std::vector<Entry>& entries, const std::string& data, uint32_t count) {
    // The magic, 256 zero bytes and the count take 4 + 256 + 4 = 264 bytes, so the first entry
    // starts at byte 264. The count is a parameter of its own so that a test can claim more
    // entries than it writes.
    std::string bytes = "KXT1" + std::string(256, '\0') + u32(count);
    for (const Entry& e : entries) bytes += record(e.name) + u32(e.end);
    return bytes + data;
}
std::string library(const std::vector<Entry>& entries, const std::string& data) {
    return library(entries, data, static_cast<uint32_t>(entries.size()));
}

// A resource folder of its own for the relative paths, restored afterwards.
class TextureLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedBase = os()->resourceBase;
        savedKnown = os()->resourceBaseKnown;
        os()->resourceBase = folder.path + "/";
        os()->resourceBaseKnown = true;
    }
    // GoogleTest runs this even after a failed ASSERT in the test body, so the next test does not
    // inherit this one's folder.
    void TearDown() override {
        os()->resourceBase = savedBase;
        os()->resourceBaseKnown = savedKnown;
    }
    void write(const std::string& name, const std::string& bytes) { writeFile(folder / name, bytes); }

    TempFolder folder;
    TextureLibrary libraries;
    String savedBase;
    bool savedKnown = false;
};

TEST_F(TextureLibraryTest, MissingFileAndBadMagicAreRefusedWithTheirConsoleLines) {
    EXPECT_FALSE(libraries.loadLibrary(Path("missing.kxt")));
    // The / binds tighter than the +, so folder and name are joined first. This line quotes the
    // full path, while the "bad file" line quotes the path as it was passed.
    EXPECT_EQ(std::string(scripttest::lastMessage()), "error, library file " + folder / "missing.kxt" + " not found");

    std::string good = library({}, "");
    // Each byte of the magic is spoiled in turn in a fresh copy of a good file, so a check that
    // skipped one would let that file through. Place 1 gives "KxT1", which shows that letter case
    // counts.
    for (int at = 0; at < 4; ++at) {
        std::string name = "bad" + std::to_string(at) + ".kxt";
        std::string bytes = good;
        bytes[at] = 'x';
        write(name, bytes);
        EXPECT_FALSE(libraries.loadLibrary(Path(String(name))));
        EXPECT_EQ(std::string(scripttest::lastMessage()), "error, bad file " + name + " ");
    }
    // Too short to hold the entry count.
    write("short.kxt", "KXT1" + std::string(100, '\0'));
    // The file has 104 bytes but the count would sit at bytes 260 to 263, so a right magic alone
    // is not enough.
    EXPECT_FALSE(libraries.loadLibrary(Path("short.kxt")));
    EXPECT_EQ(std::string(scripttest::lastMessage()), "error, bad file short.kxt ");
    EXPECT_TRUE(libraries.libraries.empty());
}

TEST_F(TextureLibraryTest, EmptyDirectoryLoadsAndNeverMatches) {
    write("empty.kxt", library({}, ""));
    ASSERT_TRUE(libraries.loadLibrary(Path("empty.kxt")));
    ASSERT_EQ(libraries.libraries.size(), 1u);
    EXPECT_TRUE(libraries.libraries[0].entryNames.empty());
    EXPECT_TRUE(libraries.libraries[0].entryEnds.empty());
    EXPECT_EQ(libraries.libraries[0].libraryPath.getRelative(), "empty.kxt");
    EXPECT_FALSE(libraries.loadHeader(Path("a.tga")).loaded);
    EXPECT_EQ(libraries.load(Path("a.tga")), -1);
}

TEST_F(TextureLibraryTest, StoredFilesStartAfterTheDirectoryAtThePreviousEnd) {
    // D = 264 + (4 + 7 + 1 + 4) + (4 + 7 + 1 + 4) = 296: a/x.tga at 296, b/y.tga at 396.
    std::string data = tgaHeader(3, 4) + std::string(100 - 18, '\0') + tgaHeader(5, 6) + std::string(132, '\0');
    // Ends add up: a/x.tga fills bytes 0 to 99 of the data area and b/y.tga bytes 100 to 249. Only
    // the first 18 bytes of each are a header, so a wrong start lands in the zero filler.
    write("lib.kxt", library({{"a/x.tga", 100}, {"b/y.tga", 250}}, data));
    ASSERT_TRUE(libraries.loadLibrary(Path("lib.kxt")));
    const KXT& kxt = libraries.libraries[0];
    EXPECT_EQ(kxt.entryNames, (Array<String>{"a/x.tga", "b/y.tga"}));
    EXPECT_EQ(kxt.entryEnds, (Array<unsigned int>{100, 250}));

    struct Case {
        const char* path;
        bool found;
        int width, height;
    } cases[] = {{"a/x.tga", true, 3, 4}, {"b/y.tga", true, 5, 6}, {"a/X.tga", false, 0, 0}, {"x.tga", false, 0, 0}};
    // Only the whole relative path in the same letter case matches: "a/X.tga" differs in case and
    // "x.tga" lacks the folder. A miss leaves both sizes at 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ImageData header = libraries.loadHeader(Path(c.path));
        EXPECT_EQ(header.loaded, c.found);
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);
    }
}

// The picture's width tells which stored file served p.tga: the last entry of
// that name in the last library that holds it.
TEST_F(TextureLibraryTest, TheLastEntryOfTheLastLibraryHoldingAPathServesIt) {
    // Three headers of 18 bytes stand one after another, so an entry covering bytes 18 to 36
    // serves width 2.
    const std::string widths = tgaHeader(1, 1) + tgaHeader(2, 2) + tgaHeader(3, 3);
    struct Case {
        const char* what;
        // In the last case the first library's entry and the second's first entry both start at 0
        // and would give width 1. The second's last entry starts at 18 and gives the expected 2.
        std::vector<Entry> first, second;
        int width;
    } cases[] = {
        {"both libraries", {{"p.tga", 18}}, {{"q.tga", 18}, {"p.tga", 36}}, 2},
        {"the first library only", {{"q.tga", 18}, {"p.tga", 36}}, {{"q.tga", 18}}, 2},
        {"twice in one library", {{"p.tga", 18}, {"q.tga", 36}, {"p.tga", 54}}, {}, 3},
        {"twice in the first, once in the second", {{"p.tga", 18}, {"p.tga", 36}}, {{"q.tga", 36}, {"p.tga", 54}}, 3},
        {"once in the first, twice in the second", {{"p.tga", 54}}, {{"p.tga", 18}, {"p.tga", 36}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an object of its own, since loadLibrary appends and the libraries of the
        // case before would still be searched.
        TextureLibrary local;
        write("first.kxt", library(c.first, widths));
        write("second.kxt", library(c.second, widths));
        ASSERT_TRUE(local.loadLibrary(Path("first.kxt")));
        ASSERT_TRUE(local.loadLibrary(Path("second.kxt")));
        EXPECT_EQ(local.loadHeader(Path("p.tga")).width, c.width);
    }
}

TEST_F(TextureLibraryTest, LibraryLoadedComparesPathTextsAndLoadingTwiceAppendsTwice) {
    write("lib.kxt", library({}, ""));
    EXPECT_FALSE(libraries.libraryLoaded(Path("lib.kxt")));
    ASSERT_TRUE(libraries.loadLibrary(Path("lib.kxt")));
    EXPECT_TRUE(libraries.libraryLoaded(Path("lib.kxt")));
    // The path is not resolved before it is compared: "./lib.kxt" leads to the same file but has
    // another text. The absolute path below matches because its text is the same.
    EXPECT_FALSE(libraries.libraryLoaded(Path("./lib.kxt")));
    Path sameText;
    sameText.setAbsolute("lib.kxt");
    EXPECT_TRUE(libraries.libraryLoaded(sameText));
    // loadLibrary does not look for duplicates, so a caller that wants a single copy has to ask
    // libraryLoaded first.
    ASSERT_TRUE(libraries.loadLibrary(Path("lib.kxt")));
    EXPECT_EQ(libraries.libraries.size(), 2u);
}

TEST_F(TextureLibraryTest, StoredFileKindsGoByTheLowerCasedNameEnd) {
    // The bytes stored as logo.png are a sound TGA header, so its refusal below comes from the
    // name alone.
    write("lib.kxt", library({{"logo.png", 18}, {"PIC.TGA", 36}, {".tga", 54}},
                             tgaHeader(1, 1) + tgaHeader(7, 8) + tgaHeader(1, 1)));
    ASSERT_TRUE(libraries.loadLibrary(Path("lib.kxt")));

    ImageData png = libraries.loadHeader(Path("logo.png"));
    EXPECT_FALSE(png.loaded);
    EXPECT_EQ(png.error, "unknown file type '.png'");
    EXPECT_EQ(libraries.load(Path("logo.png")), -1);
    EXPECT_EQ(texture.info(-1).error, "unknown file type '.png'");

    // Lower-casing only helps to choose the reader; the file is asked for here in the letter case
    // in which it is stored.
    EXPECT_EQ(libraries.loadHeader(Path("PIC.TGA")).width, 7);
    // A name of four characters or fewer is never served.
    EXPECT_FALSE(libraries.loadHeader(Path(".tga")).loaded);
}

TEST_F(TextureLibraryTest, ALibraryNamedByAnAbsolutePathServesItsFiles) {
    write("lib.kxt", library({{"a.tga", 18}}, tgaHeader(9, 1)));
    Path path;
    path.setAbsolute(String(folder / "lib.kxt"));
    ASSERT_TRUE(libraries.loadLibrary(path));
    EXPECT_TRUE(libraries.libraryLoaded(path));
    EXPECT_EQ(libraries.loadHeader(Path("a.tga")).width, 9);
}

// The entries present load, and the console says how many the directory lacks.
TEST_F(TextureLibraryTest, DirectoriesClaimingMoreThanTheFileHoldsStopAtItsEnd) {
    struct Case {
        const char* what;
        std::string bytes;
        size_t entries;
        // An empty text means that no line may be printed. Counts are shown unsigned, so
        // 0x80000000 appears as 2147483648 and not as a negative number.
        const char* line;
    } cases[] = {
        {"four billion entries, two present", library({{"a.tga", 18}, {"b.tga", 36}}, "", 0xffffffffu), 2,
         "error, library file claim.kxt holds 2 of its 4294967295 entries"},
        {"2^31 entries in the bare header", library({}, "", 0x80000000u), 0,
         "error, library file claim.kxt holds 0 of its 2147483648 entries"},
        {"a name running past the end", library({{"a.tga", 18}}, "", 2) + u32(1000) + "abc", 1,
         "error, library file claim.kxt holds 1 of its 2 entries"},
        {"an end offset cut short", library({{"a.tga", 18}}, "", 2) + record("b.tga") + "\x01\x02", 1,
         "error, library file claim.kxt holds 1 of its 2 entries"},
        {"a negative name length", library({}, "", 1) + u32(0x80000000u) + "abcd", 0,
         "error, library file claim.kxt holds 0 of its 1 entries"},
        {"a whole directory", library({{"a.tga", 18}}, "", 1), 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextureLibrary local;
        write("claim.kxt", c.bytes);
        // Without this the last case, which expects no message, would still see the line of the
        // case before it.
        scripttest::clearConsole();
        ASSERT_TRUE(local.loadLibrary(Path("claim.kxt")));
        EXPECT_EQ(local.libraries[0].entryNames.size(), c.entries);
        // Names and ends are paired by index, so a cut entry must be missing from both arrays. In
        // "an end offset cut short" b.tga has its whole name but 2 of its 4 end bytes, and only
        // a.tga remains.
        EXPECT_EQ(local.libraries[0].entryEnds.size(), c.entries);
        EXPECT_EQ(std::string(scripttest::lastMessage()), c.line);
    }
}

TEST_F(TextureLibraryTest, StoredFilesPastTheEndOrAGoneLibraryGiveNothing) {
    // End offsets that go backwards or beyond the file, then the file removed.
    write("lib.kxt", library({{"a.tga", 5000}, {"b.tga", 10}}, tgaHeader(1, 1)));
    // Loading succeeds because the ends are not checked against the file here. b.tga runs from
    // 5000 back to 10, and in 32-bit unsigned arithmetic 10 - 5000 wraps to 4294962306, so a
    // length got by plain subtraction would look huge.
    ASSERT_TRUE(libraries.loadLibrary(Path("lib.kxt")));
    EXPECT_FALSE(libraries.loadHeader(Path("b.tga")).loaded);
    EXPECT_EQ(libraries.load(Path("b.tga")), -1);
    // The directory in memory still lists a.tga, so the lookup finds a name whose library can no
    // longer be opened.
    std::filesystem::remove(folder / "lib.kxt");
    EXPECT_FALSE(libraries.loadHeader(Path("a.tga")).loaded);
    EXPECT_EQ(libraries.load(Path("a.tga")), -1);
}

// A TGA of the given sizes, 24-bit, every pixel B, G, R = 1, 2, 3.
std::string tgaFile(int width, int height) {
    std::string pixels;
    // The braces make a string of three byte values. The file thus has 18 + 3 * width * height
    // bytes: 150 for 11 x 4, 21 for 1 x 1.
    for (int i = 0; i < width * height; ++i) pixels += std::string{1, 2, 3};
    return tgaHeader(width, height) + pixels;
}

TEST_F(TextureLibraryTest, ThePackerBuildsLibrariesTheReaderServes) {
    // a/x.bmp of 100 bytes (2 x 2 with 17 filler bytes a row), b/y.tga of 150
    // bytes: D = 296, a/x.bmp from 296, b/y.tga from 396.
    std::filesystem::create_directories(folder / "in/a");
    std::filesystem::create_directories(folder / "in/b");
    // Strings given with a length contain zero bytes, at which a plain literal would end. The
    // whole is 54 header bytes and two rows of 6 + 17 bytes.
    std::string bmp = "BM" + u32(100) + u32(0) + u32(54) + u32(40) + u32(2) + u32(2) +
                      std::string("\x01\x00\x18\x00", 4) + std::string(24, '\0') +
                      std::string("\x0a\x14\x1e\x28\x32\x3c", 6) + std::string(17, '\0') + std::string(6, '\x07') +
                      std::string(17, '\0');
    ASSERT_EQ(bmp.size(), 100u);
    write("in/a/x.bmp", bmp);
    write("in/b/y.tga", tgaFile(11, 4));
    // The packer gets the library to write, the folder to read from and the names inside that
    // folder, which become the entry names.
    const std::string command =
        std::string(ORRERY_KXTPACK) + " " + folder / "lib.kxt" + " " + folder / "in" + " a/x.bmp b/y.tga";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string packed = readFile(folder / "lib.kxt");
    ASSERT_EQ(packed.size(), 296u + 250);
    EXPECT_EQ(packed.substr(396), tgaFile(11, 4));

    ASSERT_TRUE(libraries.loadLibrary(Path("lib.kxt")));
    EXPECT_EQ(libraries.libraries[0].dataStart, 296u);
    EXPECT_EQ(libraries.libraries[0].entryEnds, (Array<unsigned int>{100, 250}));
    ImageData y = libraries.read(Path("b/y.tga"));
    ASSERT_TRUE(y.loaded) << y.error;
    EXPECT_EQ(y.width, 11);
    EXPECT_EQ(y.height, 4);
    EXPECT_EQ(std::string(y.data.get(), y.data.get() + 3), "\x03\x02\x01");
    ImageData x = libraries.read(Path("a/x.bmp"));
    ASSERT_TRUE(x.loaded);
    // The file stores blue first and the decoded pixel has red first: 0a 14 1e becomes 1e 14 0a.
    // The row stored first also comes first in the array.
    EXPECT_EQ(std::string(x.data.get(), x.data.get() + 6), "\x1e\x14\x0a\x3c\x32\x28");
}

// A library kept elsewhere and linked into the game stays linked, and keeps
// its permissions, when the packer makes it again.
TEST_F(TextureLibraryTest, ThePackerReplacesWhatALinkedLibraryNames) {
    std::filesystem::create_directories(folder / "in");
    std::filesystem::create_directories(folder / "shared");
    write("in/y.tga", tgaFile(2, 2));
    write("shared/lib.kxt", "an older library");
    std::filesystem::permissions(folder / "shared/lib.kxt", std::filesystem::perms(0640));
    std::filesystem::create_symlink(folder / "shared/lib.kxt", folder / "lib.kxt");
    const std::string command =
        std::string(ORRERY_KXTPACK) + " '" + folder / "lib.kxt" + "' '" + folder / "in" + "' y.tga";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // A new file put in place of the name lib.kxt itself would end the link and leave the shared
    // library with its old content.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "lib.kxt"));
    EXPECT_EQ(readFile(folder / "shared/lib.kxt").substr(0, 4), "KXT1");
    EXPECT_EQ(std::filesystem::status(folder / "shared/lib.kxt").permissions(), std::filesystem::perms(0640));
}

TEST_F(TextureLibraryTest, EveryKindIsReadByItsCodecWithinItsOwnBytes) {
    const unsigned char red[3] = {230, 20, 20};
    const std::string jpeg = twoBandJpeg(16, 8, red, red);
    const std::string bmp = "BM" + u32(57) + u32(0) + u32(54) + u32(40) + u32(1) + u32(1) +
                            std::string("\x01\x00\x18\x00", 4) + std::string(24, '\0') + "\x03\x02\x01";
    // The first TGA claims two pixels but holds one: the second's bytes are not its own.
    const std::string shortTga = tgaHeader(2, 1) + std::string{1, 2, 3};
    const std::string data = bmp + jpeg + shortTga + tgaFile(1, 1);
    uint32_t end = 0;
    std::vector<Entry> entries;
    for (const auto& e : {std::make_pair("p.bmp", bmp.size()), std::make_pair("P.JPG", jpeg.size()),
                          std::make_pair("short.tga", shortTga.size()), std::make_pair("one.tga", size_t{21})}) {
        end += static_cast<uint32_t>(e.second);
        entries.push_back({e.first, end});
    }
    write("kinds.kxt", library(entries, data));
    ASSERT_TRUE(libraries.loadLibrary(Path("kinds.kxt")));
    for (const char* name : {"p.bmp", "P.JPG", "one.tga"}) {
        ImageData image = libraries.read(Path(name));
        EXPECT_TRUE(image.loaded) << name << ": " << image.error;
        EXPECT_TRUE(libraries.loadHeader(Path(name)).loaded) << name;
    }
    // short.tga has 21 bytes but its header asks for 18 + 6 = 24. The next three belong to
    // one.tga, and a reader bounded only by the library's end would take them for the second pixel
    // and report success.
    ImageData cut = libraries.read(Path("short.tga"));
    EXPECT_FALSE(cut.loaded);
    EXPECT_EQ(cut.error, "error reading file");
}

TEST_F(TextureLibraryTest, TheDataAreaStartsWhereTheDirectoryEnds) {
    // A name holding a zero byte reads as "ab", yet takes all its bytes in the file.
    const std::string name("ab\0cd.tga", 9);
    std::string bytes = "KXT1" + std::string(256, '\0') + u32(2) + u32(9) + name + '\0' + u32(21) + record("one.tga") +
                        u32(42) + tgaFile(1, 1) + tgaFile(1, 1);
    write("zero.kxt", bytes);
    ASSERT_TRUE(libraries.loadLibrary(Path("zero.kxt")));
    EXPECT_EQ(libraries.libraries[0].entryNames, (Array<String>{"ab", "one.tga"}));
    // The entries take 4 + 9 + 1 + 4 = 18 and 4 + 7 + 1 + 4 = 16 bytes, so the data starts at 298.
    // Working from the shortened name "ab" would give 291, seven bytes too early for both stored
    // files.
    EXPECT_EQ(libraries.libraries[0].dataStart, 264u + 18 + 16);
    ImageData image = libraries.read(Path("one.tga"));
    EXPECT_TRUE(image.loaded) << image.error;
}

TEST_F(TextureLibraryTest, ALibraryThatShrankSinceItWasReadServesNothingPastItsEnd) {
    write("lib.kxt", library({{"a.tga", 21}, {"b.tga", 42}}, tgaFile(1, 1) + tgaFile(1, 1)));
    ASSERT_TRUE(libraries.loadLibrary(Path("lib.kxt")));
    // The data area starts at 264 + 2 * 14 = 292, so b.tga runs from 313 to 334. The file now ends
    // at 329, which cuts into b.tga's header, while a.tga ends at 313 and is still whole.
    std::filesystem::resize_file(folder / "lib.kxt", std::filesystem::file_size(folder / "lib.kxt") - 5);
    EXPECT_FALSE(libraries.read(Path("b.tga")).loaded);
    EXPECT_EQ(libraries.load(Path("b.tga")), -1);
    ImageData first = libraries.read(Path("a.tga"));
    EXPECT_TRUE(first.loaded);
}

// The build draws the developer overlay's badge and the editor's pictures and
// packs them into tools/developer.kxt.
TEST(DeveloperLibrary, TheBuiltLibraryServesTheBadgeAndTheEditorsPictures) {
    const std::string file = ORRERY_SOURCE_ROOT "/tools/developer.kxt";
    // The library is made by the build and not by this test, so its absence skips the test instead
    // of failing it.
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "built with the orrery target: " << file;
    Path path;
    path.setAbsolute(String(file));
    TextureLibrary libraries;
    ASSERT_TRUE(libraries.loadLibrary(path));
    // The badge, the 44 button icons, the cursor and the banner.
    const Array<String>& names = libraries.libraries[0].entryNames;
    // The count is exact, so a picture added to or dropped from the packed set means a new number
    // here.
    ASSERT_EQ(names.size(), 47u);
    EXPECT_EQ(names[0], "developer.tga");
    const struct {
        const char* name;
        int width, height;
    } pictures[] = {{"developer.tga", 256, 32},  {"camera.tga", 64, 64},
                    {"rightcamera.tga", 64, 64}, {"freeorthographiccamera.tga", 64, 64},
                    {"mouse.tga", 32, 32},       {"rendering.tga", 256, 64}};
    for (const auto& picture : pictures) {
        ImageData header = libraries.loadHeader(Path(picture.name));
        ASSERT_TRUE(header.loaded) << picture.name << ": " << header.error;
        EXPECT_EQ(header.width, picture.width) << picture.name;
        EXPECT_EQ(header.height, picture.height) << picture.name;
        EXPECT_EQ(header.bitsPerPixel, 32) << picture.name;
    }
}

}  // namespace
