// The TGA reader: uncompressed and run-length true colour, the header tests,
// every failure's error text, and sizes from the header that the file's
// bytes do not back.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Tga.hpp"
#include "hardware.hpp"
#include "image_test_support.hpp"
#include "leaks.hpp"

namespace {

using namespace imagetest;

ImageData loadBytes(const Bytes& bytes, Bytes& pixels) {
    // The full name is needed because this two-argument function hides the helper of the same
    // name.
    return imagetest::loadBytes(
        bytes, "t.tga", [](Path path) { return tga.load(path); }, pixels);
}

TEST(TgaReader, ReadsWhatTheFormatAllowsAndRefusesTheRest) {
    const Bytes rgb = {1, 2, 3};
    struct Case {
        const char* what;
        // A packet byte n below 128 is followed by n + 1 separate pixels; from 128 on, the one
        // pixel after it is repeated n - 127 times. So 0 then 132 makes 1 + 5 = 6 pixels, which
        // fills 3 x 2 exactly.
        Bytes file;
        const char* error;  // null: loads
        // Sizes are checked on failures too. They stay 0 when the file is refused before its sizes
        // are read, as with "bad header", and keep the header's values when a later test refuses
        // it.
        int width, height;
        // The expected bytes have red and blue exchanged against the file: 1, 2, 3 becomes 3, 2,
        // 1, and a fourth byte for alpha keeps its place.
        Bytes pixels;
    } cases[] = {
        {"uncompressed 24-bit", tgaHeader(2, 2, 1, 24) + Bytes{1, 2, 3, 4, 5, 6}, nullptr, 2, 1, {3, 2, 1, 6, 5, 4}},
        {"uncompressed 32-bit keeps alpha fourth",
         tgaHeader(2, 1, 1, 32) + Bytes{1, 2, 3, 4},
         nullptr,
         1,
         1,
         {3, 2, 1, 4}},
        {"rows keep file order whatever the origin bit",
         changed(tgaHeader(2, 1, 2, 24), 17, 0x20) + Bytes{1, 2, 3, 4, 5, 6},
         nullptr,
         1,
         2,
         {3, 2, 1, 6, 5, 4}},
        {"run packet 255 covers 128 pixels", tgaHeader(10, 128, 1, 24) + Bytes{255} + rgb, nullptr, 128, 1,
         repeat({3, 2, 1}, 128)},
        {"raw packet 127 covers 128 pixels", tgaHeader(10, 64, 2, 24) + Bytes{127} + repeat(rgb, 128), nullptr, 64, 2,
         repeat({3, 2, 1}, 128)},
        {"packets cross rows and end on the last pixel",
         tgaHeader(10, 3, 2, 32) + Bytes{0, 1, 2, 3, 4, 132, 5, 6, 7, 8}, nullptr, 3, 2,
         Bytes{3, 2, 1, 4} + repeat({7, 6, 5, 8}, 5)},
        {"run one pixel too long",
         tgaHeader(10, 3, 1, 24) + Bytes{0, 1, 2, 3, 130, 4, 5, 6},
         "Too many pixels read",
         3,
         1,
         {}},
        {"raw packet one pixel too long",
         tgaHeader(10, 1, 1, 24) + Bytes{1, 1, 2, 3, 4, 5, 6},
         "Too many pixels read",
         1,
         1,
         {}},
        {"identification field", changed(tgaHeader(2, 1, 1, 24), 0, 1) + rgb, "bad header", 0, 0, {}},
        {"colour map", changed(tgaHeader(2, 1, 1, 24), 1, 1) + rgb, "bad header", 0, 0, {}},
        {"x origin", changed(tgaHeader(2, 1, 1, 24), 8, 1) + rgb, "bad header", 0, 0, {}},
        {"grey image type", tgaHeader(3, 1, 1, 8) + Bytes{1}, "bad header", 0, 0, {}},
        {"16-bit keeps its sizes", tgaHeader(2, 7, 5, 16) + repeat({1, 2}, 35), "", 7, 5, {}},
        {"zero width", tgaHeader(2, 0, 5, 24), "", 0, 5, {}},
        {"shorter than the patterns", Bytes{0, 0, 2, 0, 0}, "TGAcompare", 0, 0, {}},
        {"sizes cut", cut(tgaHeader(2, 1, 1, 24), 15), "header", 0, 0, {}},
        {"uncompressed pixels cut", tgaHeader(2, 2, 1, 24) + Bytes{1, 2, 3, 4, 5}, "error reading file", 2, 1, {}},
        {"no packet header left",
         tgaHeader(10, 2, 1, 24) + Bytes{128} + rgb,
         "TGA error:Could not read RLE header",
         2,
         1,
         {}},
        {"raw pixel cut", tgaHeader(10, 2, 1, 24) + Bytes{1, 1, 2, 3, 4}, "Could not read image data", 2, 1, {}},
        {"run pixel cut", tgaHeader(10, 2, 1, 24) + Bytes{129, 1, 2}, "Could not read from file", 2, 1, {}},
        // Sizes the file's bytes cannot back allocate nothing.
        {"huge uncompressed claim", tgaHeader(2, 16384, 16384, 32) + rgb, "error reading file", 16384, 16384, {}},
        // 23 bytes cannot fill 16384 x 16384 pixels: refused before 1 GiB is asked for.
        {"23-byte run-length claim",
         tgaHeader(10, 16384, 16384, 32) + Bytes{255, 1, 2, 3, 4},
         "TGA error:RLE data too short for the image",
         16384,
         16384,
         {}},
        // Sides past the largest texture (16384) are refused like a side of 0.
        {"65535 x 8191 run-length", tgaHeader(10, 65535, 8191, 32) + Bytes{255, 1, 2, 3, 4}, "", 65535, 8191, {}},
        {"16385 wide", tgaHeader(2, 16385, 1, 24) + repeat(rgb, 16385), "", 16385, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes pixels;
        // The count is taken just before the load, so the check is about this case alone. It
        // matters most for files that fail midway through their pixels, after an array may have
        // been made.
        const int arrays = leaks[LeakSite::imageDataData];
        ImageData image = loadBytes(c.file, pixels);
        EXPECT_EQ(leaks[LeakSite::imageDataData], arrays);
        EXPECT_EQ(image.loaded, c.error == nullptr);
        // Refused sizes come with an empty error text, the same as a successful load, so only the
        // loaded flag tells the two apart.
        EXPECT_EQ(image.error, c.error ? c.error : "");
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(pixels, c.pixels);
        if (!c.error) {
            EXPECT_EQ(image.dataSize, static_cast<int>(c.pixels.size()));
        }
    }
}

// 128-pixel runs of 5 bytes each: 32 MiB of pixels from a file of 320 KiB,
// decoded straight into the one array the header sizes.
TEST(TgaReader, RunLengthOutputFarLargerThanItsFile) {
    const int width = 4096, height = 2048;
    Bytes file = tgaHeader(10, width, height, 32);
    // 4096 * 2048 / 128 = 65536 runs. The run number, cut to one byte, is stored as blue, so
    // neighbouring runs differ in colour.
    for (int run = 0; run < width * height / 128; ++run)
        file.insert(file.end(), {255, static_cast<unsigned char>(run), 2, 3, 4});
    Bytes pixels;
    ImageData image = loadBytes(file, pixels);
    ASSERT_TRUE(image.loaded) << image.error;
    // The checks below step through the array by fixed distances, so a wrong size has to stop the
    // test here.
    ASSERT_EQ(pixels.size(), static_cast<size_t>(width) * height * 4);
    // The last run is number 65535, which is 255 as a byte and comes third after the exchange of
    // red and blue.
    EXPECT_EQ(Bytes(pixels.end() - 4, pixels.end()),
              (Bytes{3, 2, static_cast<unsigned char>(width * height / 128 - 1), 4}));
    // Pixel 128 is the first of run 1. A first run one pixel too long would show blue 0 here.
    EXPECT_EQ(Bytes(pixels.begin() + 128 * 4, pixels.begin() + 129 * 4), (Bytes{3, 2, 1, 4}));
}

// The driver's largest texture side lowers the limit on sides, but a driver
// that reports more than 16384 does not raise it.
TEST(TgaReader, SidesPastTheLimitAreRefusedWhateverTheDriverReports) {
    const int saved = hardware.maxTextureSize;
    // A driver value of 0 sets no limit of its own, and 32768 is held down to 16384. Only 1024,
    // being smaller, takes effect.
    const struct { int driver, limit; } cases[] = {{0, 16384}, {32768, 16384}, {1024, 1024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver);
        hardware.maxTextureSize = c.driver;
        EXPECT_EQ(imageSideLimit(), c.limit);
        // The limit itself must still pass and the next size up must fail, which pins the
        // comparison to the exact edge.
        for (int side : {c.limit, c.limit + 1}) {
            Bytes pixels;
            // The file is a bare header without any packets, which is enough because loadHeader
            // does not ask for pixels.
            const Bytes head = tgaHeader(10, side, 1, 32);
            ImageData image = imagetest::loadBytes(
                head, "h.tga", [](Path path) { return tga.loadHeader(path); }, pixels);
            EXPECT_EQ(image.loaded, side == c.limit) << side;
        }
    }
    // The driver value is shared with other tests, and a limit of 1024 left behind would make
    // larger pictures fail there.
    hardware.maxTextureSize = saved;
}

TEST(TgaReader, HeaderAloneAndMissingFiles) {
    TempFolder folder;
    Bytes head = tgaHeader(10, 300, 2, 32);
    writeFile(folder / "h.tga", std::string(head.begin(), head.end()));
    ImageData image = tga.loadHeader(absolute(folder / "h.tga"));
    EXPECT_TRUE(image.loaded);
    // For a header read, loaded means only that the header was accepted. dataSize below is the
    // room the pixels would need, 300 * 2 * 4 = 2400 bytes, with no array behind it.
    EXPECT_FALSE(image.data);
    EXPECT_EQ(image.width, 300);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.bitsPerPixel, 32);
    EXPECT_EQ(image.bytesPerPixel, 4u);
    EXPECT_EQ(image.dataSize, 300 * 2 * 4);

    for (bool headerOnly : {false, true}) {
        ImageData missing =
            headerOnly ? tga.loadHeader(absolute(folder / "none.tga")) : tga.load(absolute(folder / "none.tga"));
        EXPECT_FALSE(missing.loaded);
        EXPECT_EQ(missing.error, "File doesn't exist");
    }
}

TEST(TgaReader, ReadsFromTheStreamsPositionAndClosesIt) {
    TempFolder folder;
    Bytes file = Bytes{'j', 'u', 'n', 'k'} + tgaHeader(2, 1, 1, 24) + Bytes{1, 2, 3};
    writeFile(folder / "lib", std::string(file.begin(), file.end()));
    std::FILE* stream = std::fopen((folder / "lib").c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    // The picture starts after the four bytes of "junk". A reader that went back to the start of
    // the file would take those letters for its header.
    std::fseek(stream, 4, SEEK_SET);
    // The test creates no file named in/library.tga, so the pixels can only come from the stream.
    // The stream is handed over with this call and is not closed by the test afterwards.
    ImageData image = tga.load(stream, Path("in/library.tga"));
    ASSERT_TRUE(image.loaded) << image.error;
    EXPECT_EQ(Bytes(image.data.get(), image.data.get() + 3), (Bytes{3, 2, 1}));
}

}  // namespace
