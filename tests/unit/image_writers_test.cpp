// The BMP and TGA writers and saveImage's choice between them: the exact bytes
// of small files, packed rows at an odd width, the depths each writes, the
// caller's pixels left alone, and refusals that write nothing useful.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FileIo.hpp"
#include "Log.hpp"
#include "Tga.hpp"
#include "bmp.hpp"
#include "image_test_support.hpp"
#include "leaks.hpp"

namespace {

using namespace imagetest;

// A record sharing the caller's pixels, numbered 0, 1, 2, ... unless given.
ImageData imageOf(Bytes& pixels, int width, int height, unsigned int bytesPerPixel) {
    // Values wrap at 256, so source byte 3071 of a wide picture is stored as 255. A vector that
    // already holds bytes is left as it is, which lets a test give its own pixels or reuse one
    // vector for several records.
    if (pixels.empty())
        for (size_t i = 0; i < static_cast<size_t>(width) * height * bytesPerPixel; ++i)
            pixels.push_back(static_cast<unsigned char>(i));
    // The vector has to be complete before this point, since growing it later could move the bytes
    // that the record shares.
    ImageData image = imagetest::record(pixels, width, height, bytesPerPixel);
    // The size comes from the bytes really present, not from the sides and depth.
    image.dataSize = static_cast<int>(pixels.size());
    return image;
}

// The 54 bytes that must precede the pixels. The size field counts packed rows of three bytes per
// pixel: a 3 x 2 picture gives 54 + 18 = 72.
Bytes bmpHeader(uint32_t width, uint32_t height) {
    Bytes header = {'B', 'M'};
    appendLe(header, 54 + 3 * width * height, 4);
    appendLe(header, 0, 4);
    appendLe(header, 54, 4);
    appendLe(header, 40, 4);
    appendLe(header, width, 4);
    appendLe(header, height, 4);
    appendLe(header, 1, 2);
    appendLe(header, 24, 2);
    // The fields so far take 30 bytes; six zero fields of four bytes bring the header to 54, the
    // pixel offset stated above.
    for (int i = 0; i < 6; ++i) appendLe(header, 0, 4);
    return header;
}

TEST(BmpWriter, SmallRgbImageIsHeaderThenBgrRowsBottomFirst) {
    TempFolder folder;
    Bytes pixels;
    ImageData image = imageOf(pixels, 3, 2, 3);
    // The record shares these bytes, so a writer that swapped red and blue in place would change
    // them; the copy shows it.
    const Bytes before = pixels;
    ASSERT_TRUE(bmp.save(absolute(folder / "a.bmp"), image));
    // The source bytes are 0 to 17. Each triple is reversed, (0, 1, 2) becoming (2, 1, 0), while
    // the rows keep their order. Row 1 starts with source byte 9 as (11, 10, 9), directly after
    // the nine bytes of row 0.
    Bytes expected = bmpHeader(3, 2) + Bytes{2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 17, 16, 15};
    EXPECT_EQ(fileBytes(folder / "a.bmp"), expected);
    EXPECT_EQ(pixels, before);
}

TEST(BmpWriter, OddWidthRowsFollowEachOtherWithoutFiller) {
    TempFolder folder;
    Bytes pixels;
    ImageData image = imageOf(pixels, 1023, 2, 3);
    ASSERT_TRUE(bmp.save(absolute(folder / "wide.bmp"), image));
    Bytes file = fileBytes(folder / "wide.bmp");
    // A row takes 3069 bytes, one more than a multiple of four. Filling each row up to 3072 would
    // give 6198 bytes in place of 6192.
    ASSERT_EQ(file.size(), 54u + 3 * 1023 * 2);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 54), bmpHeader(1023, 2));
    // Pixel 0 of row 1 starts at 54 + 3069; its source bytes are 3069, 3070, 3071.
    EXPECT_EQ(file[54 + 3069], static_cast<unsigned char>(3071));
    // Red comes third in the file, so it is the pixel's first source byte, 3069, stored as 253.
    EXPECT_EQ(file[54 + 3069 + 2], static_cast<unsigned char>(3069));
    // The file ends with the red of the last pixel, source byte 6138 - 3 = 6135, stored as 247.
    EXPECT_EQ(file.back(), static_cast<unsigned char>(3 * 1023 * 2 - 3));
}

TEST(BmpWriter, GreyRepeatsEachValueAndRgbaDropsAlpha) {
    TempFolder folder;
    Bytes grey;
    ImageData greyImage = imageOf(grey, 4, 4, 1);
    ASSERT_TRUE(bmp.save(absolute(folder / "grey.bmp"), greyImage));
    Bytes greyPixels;
    // Sixteen grey values become 48 file bytes, each one standing for blue, green and red alike.
    for (unsigned char v = 0; v < 16; ++v) greyPixels.insert(greyPixels.end(), {v, v, v});
    EXPECT_EQ(fileBytes(folder / "grey.bmp"), bmpHeader(4, 4) + greyPixels);

    // Alpha is 40 and 80 here. Neither value may appear in the file, and the three bytes before
    // each are reversed.
    Bytes rgba = {10, 20, 30, 40, 50, 60, 70, 80};
    ImageData rgbaImage = imageOf(rgba, 2, 1, 4);
    ASSERT_TRUE(bmp.save(absolute(folder / "rgba.bmp"), rgbaImage));
    EXPECT_EQ(fileBytes(folder / "rgba.bmp"), bmpHeader(2, 1) + Bytes({30, 20, 10, 70, 60, 50}));
}

TEST(TgaWriter, HeaderAndBgrPixelsForEachDepth) {
    TempFolder folder;
    struct Case {
        unsigned int bytesPerPixel;
        Bytes pixels;
        // The bits per pixel the file's header must state. For grey this is 24 although the record
        // has 8.
        int depth;
        Bytes filePixels;
    } cases[] = {
        {3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 24, {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
        {4,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         32,
         {3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16}},
        // A grey record becomes RGB: a true-colour file has no 8-bit form.
        {1, {1, 2, 3, 4}, 24, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}},
    };
    // The reference is not const because imageOf takes a vector it may fill; these vectors already
    // hold bytes, so they stay as listed.
    for (Case& c : cases) {
        SCOPED_TRACE(c.bytesPerPixel);
        const Bytes before = c.pixels;
        ImageData image = imageOf(c.pixels, 2, 2, c.bytesPerPixel);
        std::string file = folder / ("d" + std::to_string(c.bytesPerPixel) + ".tga");
        ASSERT_TRUE(tga.save(absolute(file), image));
        // The first 2 is the TGA image type for uncompressed true colour, the same for all three
        // depths; the next two are the sides.
        EXPECT_EQ(fileBytes(file), tgaHeader(2, 2, 2, c.depth) + c.filePixels);
        EXPECT_EQ(c.pixels, before);
    }
}

TEST(TgaWriter, OddWidthRowsArePackedAndReadBack) {
    TempFolder folder;
    Bytes pixels;
    ImageData image = imageOf(pixels, 1023, 3, 3);
    ASSERT_TRUE(tga.save(absolute(folder / "wide.tga"), image));
    Bytes file = fileBytes(folder / "wide.tga");
    // Three rows of 3069 bytes after an 18-byte header make 9225 bytes.
    ASSERT_EQ(file.size(), 18u + 1023 * 3 * 3);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 18), tgaHeader(2, 1023, 3, 24));
    // Checked on the file itself, because the round trip below would still succeed if writer and
    // reader shared the same wrong channel order.
    EXPECT_EQ(file[18 + 3069], static_cast<unsigned char>(3071));

    ImageData back = tga.load(absolute(folder / "wide.tga"));
    ASSERT_TRUE(back.loaded) << back.error;
    EXPECT_EQ(back.width, 1023);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.bitsPerPixel, 24);
    EXPECT_EQ(Bytes(back.data.get(), back.data.get() + back.dataSize), pixels);
}

// Source bytes 3, 7, 11 and so on are the alpha values. They all differ, so an alpha lost or
// replaced by a constant would show in the last comparison.
TEST(TgaWriter, RgbaRoundTripKeepsBytesSizesAndDepth) {
    TempFolder folder;
    Bytes pixels;
    ImageData image = imageOf(pixels, 5, 3, 4);
    ASSERT_TRUE(tga.save(absolute(folder / "rgba.tga"), image));
    ImageData back = tga.load(absolute(folder / "rgba.tga"));
    ASSERT_TRUE(back.loaded) << back.error;
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.bitsPerPixel, 32);
    EXPECT_EQ(back.bytesPerPixel, 4u);
    EXPECT_EQ(Bytes(back.data.get(), back.data.get() + back.dataSize), pixels);
}

TEST(SaveImage, ChoosesTheWriterByTheExactExtension) {
    TempFolder folder;
    struct Case {
        const char* name;
        bool written;
    } cases[] = {
        {"a.bmp", true},  {"b.tga", true},  {"my.shot.tga", true}, {"c.png", false},
        {"d.jpg", false}, {"e.BMP", false}, {"f.Tga", false},      {"g", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes pixels;
        ImageData image = imageOf(pixels, 2, 2, 3);
        // The case of the letters counts, and only the last extension decides: "my.shot.tga" is a
        // TGA. A refused name must leave no file either.
        EXPECT_EQ(saveImage(absolute(folder / c.name), image), c.written);
        EXPECT_EQ(std::filesystem::exists(folder / c.name), c.written);
    }
    EXPECT_EQ(readFile(folder / "a.bmp").substr(0, 2), "BM");
    EXPECT_EQ(fileBytes(folder / "b.tga")[2], 2);
}

TEST(ImageWriters, RefuseWhatTheyCannotWriteWhole) {
    TempFolder folder;
    // Exactly the 48 bytes that 4 x 4 pixels of three bytes need. The cases vary what the record
    // claims, not this array.
    Bytes four(4 * 4 * 3, 7);
    struct Case {
        const char* what;
        std::string file;
        int width, height;
        unsigned int bytesPerPixel;
        bool data;
        int dataSize;
    } cases[] = {
        {"missing folder", folder / "none/x", 4, 4, 3, true, 48},
        {"a device in the way", "/dev/full", 4, 4, 3, true, 48},
        {"no pixels", folder / "x", 4, 4, 3, false, 0},
        {"pixel array smaller than the sizes", folder / "x", 4, 4, 3, true, 47},
        {"two bytes per pixel", folder / "x", 4, 4, 2, true, 48},
        {"negative width", folder / "x", -4, 4, 3, true, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageData image;
        if (c.data) image.data = PixelArray::borrow(four.data(), four.size());
        image.width = c.width;
        image.height = c.height;
        image.bytesPerPixel = c.bytesPerPixel;
        // The two-byte case needs only 32 of the 48 bytes, so its depth is the reason for refusal,
        // not a lack of data.
        image.bitsPerPixel = static_cast<int>(8 * c.bytesPerPixel);
        image.dataSize = c.dataSize;
        // On Linux /dev/full can be opened but every write to it fails for lack of space. It is
        // the device itself, so it gets no extension.
        EXPECT_FALSE(bmp.save(absolute(c.file + (c.file == "/dev/full" ? "" : ".bmp")), image));
        EXPECT_FALSE(tga.save(absolute(c.file + (c.file == "/dev/full" ? "" : ".tga")), image));
        if (c.file != "/dev/full") {
            EXPECT_FALSE(std::filesystem::exists(c.file + ".tga"));
        }
    }
    // Sides a TGA header cannot carry, or that its reader refuses.
    for (int side : {0, 65536}) {
        // A TGA header stores each side in 16 bits: 65535 is the largest, and 65536 would be
        // stored as 0.
        Bytes pixels(static_cast<size_t>(side) * 3, 1);
        ImageData image = imageOf(pixels, side, 1, 3);
        EXPECT_FALSE(tga.save(absolute(folder / "side.tga"), image)) << side;
        EXPECT_FALSE(std::filesystem::exists(folder / "side.tga"));
    }
}

TEST(ImageWriters, AFailedWriteLeavesThePreviousPictureWhole) {
    // The disk fills up in a child alone (a limit on the size of every file it
    // writes), whose logs go to a home of its own: this process's logs stay whole.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the threadsafe style the child runs this test again from its start up to EXPECT_EXIT, so
    // the preparation below happens in both processes.
    SharedHome home;
    const std::string folder = home / "pictures";
    std::filesystem::create_directories(folder);
    Bytes small;
    ImageData before = imageOf(small, 2, 2, 3);
    Bytes large;
    // The large files would take 12342 and 16402 bytes, far over the limit of 1000 set below; the
    // small ones take 66 and 30.
    ImageData after = imageOf(large, 64, 64, 4);
    const std::vector<std::string> names = {"a.bmp", "a.tga"};
    std::vector<Bytes> kept;
    for (const std::string& name : names) {
        ASSERT_TRUE(saveImage(absolute(folder + "/" + name), before));
        kept.push_back(fileBytes(folder + "/" + name));
    }
    // The child reports only through its exit code. Each saveImage call stands before "&&
    // refused", so one wrong success does not skip the remaining saves.
    EXPECT_EXIT(
        {
            FileSizeLimit full(1000);
            bool refused = true;
            for (const std::string& name : names) refused = !saveImage(absolute(folder + "/" + name), after) && refused;
            refused = !saveImage(absolute(folder + "/new.tga"), after) && refused;
            std::exit(refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(fileBytes(folder + "/" + names[i]), kept[i]) << names[i];
    // A new file that cannot be written whole is not left behind in part.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);
}

TEST(BmpWriter, LogsEachSaveToTheRendererLog) {
    // The log is written by a child with a home of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SharedTempFolder home;
    ScopedEnv setHome("HOME", home.path.c_str());
    // Without this variable the log goes below HOME, to the path read at the end. Both variables
    // are set before the child starts, so it inherits them.
    ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
    // There is deliberately no "missing" folder inside, which makes the second save fail.
    std::filesystem::create_directories(home / "game");
    EXPECT_EXIT(
        {
            os()->resourceBase = home / "game/";
            os()->resourceBaseKnown = true;
            Bytes grey;
            bmp.save(Path("grey.bmp"), imageOf(grey, 4, 4, 1));
            bmp.save(Path("missing/x.bmp"), imageOf(grey, 4, 4, 1));
            ImageData none;
            bmp.save(Path("none.bmp"), none);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // The sizes are logged before the file is opened, and the depth after: the save into the
    // missing folder stops between the two. The empty record logs zero sides and then its own
    // message. The whole list must match, so one extra line fails as well.
    std::vector<std::string> expected = {
        "Logfile started...",
        "[Bmp::save] Saving Bmp \"grey.bmp\"",
        "[Bmp::save] width: 4",
        "[Bmp::save] height 4",
        "[Bmp::save] 1 bytesPP",
        "48",
        "m=16",
        "[Bmp::save] Saving Bmp \"missing/x.bmp\"",
        "[Bmp::save] width: 4",
        "[Bmp::save] height 4",
        "File Not Found : " + home / "game/missing/x.bmp",
        "[Bmp::save] Saving Bmp \"none.bmp\"",
        "[Bmp::save] width: 0",
        "[Bmp::save] height 0",
        "[Bmp save] No image data to write!",
    };
    EXPECT_EQ(logLineTexts(home / ".local/share/org.orrery.engine/logs/renderer.log"), expected);
}

}  // namespace
