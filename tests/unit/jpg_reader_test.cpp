// The JPEG reader on files the tests encode themselves: colour and grey
// layouts with the rows turned bottom first, headers alone, and the three
// failures (no file, a decoding error, a decode with warnings).

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <string>
#include <vector>

#include "image_test_support.hpp"
#include "jpeg_fixture.hpp"
#include "jpg.hpp"
#include "leaks.hpp"

namespace {

using namespace imagetest;

ImageData loadBytes(const std::string& bytes, Bytes& pixels, bool headerOnly = false) {
    return imagetest::loadBytes(
        bytes, "j.jpg", [&](Path path) { return headerOnly ? jpg.loadHeader(path) : jpg.load(path); }, pixels);
}

bool near(const unsigned char* pixel, const unsigned char expected[3], int components) {
    for (int c = 0; c < components; ++c)
        if (std::abs(pixel[c] - expected[c]) > 6) return false;
    return true;
}

TEST(JpgReader, ColourRowsComeBottomFirst) {
    const unsigned char red[3] = {230, 20, 20}, blue[3] = {20, 20, 230};
    Bytes pixels;
    ImageData image = loadBytes(twoBandJpeg(64, 48, red, blue), pixels);
    ASSERT_TRUE(image.loaded) << image.error;
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 48);
    EXPECT_EQ(image.bytesPerPixel, 3u);
    EXPECT_EQ(image.bitsPerPixel, 24);
    EXPECT_EQ(image.dataSize, 64 * 48 * 3);
    ASSERT_EQ(pixels.size(), 64u * 48 * 3);
    // Row 0 is the bottom of the picture: the blue band; the last row the red one.
    EXPECT_TRUE(near(&pixels[0], blue, 3));
    EXPECT_TRUE(near(&pixels[(47 * 64 + 63) * 3], red, 3));

    Bytes none;
    ImageData header = loadBytes(twoBandJpeg(64, 48, red, blue), none, true);
    ASSERT_TRUE(header.loaded);
    EXPECT_FALSE(header.data);
    EXPECT_EQ(header.width, 64);
    EXPECT_EQ(header.height, 48);
    EXPECT_EQ(header.bytesPerPixel, 3u);
    EXPECT_EQ(header.dataSize, 64 * 48 * 3);
}

TEST(JpgReader, GreyGivesOneBytePerPixel) {
    std::vector<unsigned char> grey(16 * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) grey[y * 16 + x] = y < 4 ? 200 : 40;
    Bytes pixels;
    ImageData image = loadBytes(encodeJpeg(grey, 16, 8, 1), pixels);
    ASSERT_TRUE(image.loaded) << image.error;
    EXPECT_EQ(image.bytesPerPixel, 1u);
    EXPECT_EQ(image.bitsPerPixel, 8);
    EXPECT_EQ(image.dataSize, 16 * 8);
    const unsigned char dark[1] = {40}, light[1] = {200};
    EXPECT_TRUE(near(&pixels[0], dark, 1));
    EXPECT_TRUE(near(&pixels[7 * 16], light, 1));
}

// Files in printing inks, as Adobe's programs write them (every ink inverted,
// 255 for none), give red, green and blue like every colour file.
TEST(JpgReader, InkFilesGiveRedGreenBlue) {
    // Top half: cyan ink only at half strength, no black; bottom half: no
    // coloured ink and black at 1 - 200/255.
    const unsigned char top[4] = {128, 255, 255, 255}, bottom[4] = {255, 255, 255, 200};
    std::vector<unsigned char> inks;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) inks.insert(inks.end(), y < 8 ? top : bottom, (y < 8 ? top : bottom) + 4);
    const unsigned char cyanish[3] = {128, 255, 255}, grey[3] = {200, 200, 200};
    for (bool ycck : {false, true}) {
        SCOPED_TRACE(ycck ? "YCCK" : "CMYK");
        Bytes pixels;
        ImageData image = loadBytes(encodeJpeg(inks, 16, 16, 4, 95, false, 0, ycck), pixels);
        ASSERT_TRUE(image.loaded) << image.error;
        EXPECT_EQ(image.bytesPerPixel, 3u);
        EXPECT_EQ(image.bitsPerPixel, 24);
        EXPECT_EQ(image.dataSize, 16 * 16 * 3);
        ASSERT_EQ(pixels.size(), 16u * 16 * 3);
        EXPECT_TRUE(near(&pixels[(2 * 16 + 2) * 3], grey, 3));
        EXPECT_TRUE(near(&pixels[(13 * 16 + 13) * 3], cyanish, 3));

        Bytes none;
        EXPECT_EQ(loadBytes(encodeJpeg(inks, 16, 16, 4, 95, false, 0, ycck), none, true).bytesPerPixel, 3u);
    }
}

TEST(JpgReader, FailuresSayWhy) {
    const unsigned char red[3] = {230, 20, 20}, blue[3] = {20, 20, 230};
    const std::string whole = twoBandJpeg(64, 64, red, blue);

    // Data that ends early is decoded (the library fills the rest) but
    // refused. Noise makes the scan long, so the cut falls inside it.
    std::vector<unsigned char> noise(64 * 64 * 3);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<unsigned char>(i * 2654435761u >> 24);
    const std::string noisy = encodeJpeg(noise, 64, 64, 3);
    Bytes pixels;
    ImageData cut = loadBytes(noisy.substr(0, noisy.size() * 3 / 4), pixels);
    EXPECT_FALSE(cut.loaded);
    EXPECT_EQ(cut.error, "corrupt data in jpg");
    EXPECT_EQ(pixels.size(), 64u * 64 * 3);

    // Not a JPEG at all, a header cut short, and a picture wider than the
    // largest texture: the decoding error returns to the loader.
    const std::string wide = encodeJpeg(std::vector<unsigned char>(16400 * 8, 128), 16400, 8, 1, 10);
    for (const std::string& bytes : {std::string("not a jpeg at all"), whole.substr(0, 40), wide}) {
        for (bool headerOnly : {false, true}) {
            Bytes none;
            const int arrays = leaks[LeakSite::imageDataData];
            ImageData image = loadBytes(bytes, none, headerOnly);
            EXPECT_FALSE(image.loaded);
            EXPECT_EQ(image.error, "jpeg error");
            EXPECT_EQ(leaks[LeakSite::imageDataData], arrays);
        }
    }

    TempFolder folder;
    for (bool headerOnly : {false, true}) {
        ImageData missing =
            headerOnly ? jpg.loadHeader(absolute(folder / "no.jpg")) : jpg.load(absolute(folder / "no.jpg"));
        EXPECT_FALSE(missing.loaded);
        EXPECT_EQ(missing.error, "can't open " + folder / "no.jpg");
    }
}

// Sides that fill no whole block, scans in progressive order and restart
// markers between block rows: each picture keeps its sides and its bands.
TEST(JpgReader, OddSidesProgressiveScansAndRestartMarkers) {
    struct Case {
        const char* what;
        int width, height, components;
        bool progressive;
        int restartRows;
    };
    const Case cases[] = {
        {"odd colour sides", 17, 9, 3, false, 0},   {"odd progressive colour", 23, 13, 3, true, 0},
        {"restart markers", 31, 21, 3, false, 1},   {"odd grey with restart markers", 7, 11, 1, false, 1},
        {"odd progressive grey", 9, 5, 1, true, 0},
    };
    const unsigned char top[3] = {230, 20, 20}, bottom[3] = {20, 20, 230};
    const unsigned char light[1] = {200}, dark[1] = {40};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool grey = c.components == 1;
        std::vector<unsigned char> bands;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const unsigned char* colour =
                    grey ? (y < c.height / 2 ? light : dark) : (y < c.height / 2 ? top : bottom);
                bands.insert(bands.end(), colour, colour + c.components);
            }
        const std::string file = encodeJpeg(bands, c.width, c.height, c.components, 95, c.progressive, c.restartRows);
        if (c.restartRows) {
            ASSERT_NE(file.find("\xff\xdd"), std::string::npos);  // the restart interval
        }
        Bytes pixels;
        ImageData image = loadBytes(file, pixels);
        ASSERT_TRUE(image.loaded) << image.error;
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.bytesPerPixel, static_cast<unsigned int>(c.components));
        ASSERT_EQ(pixels.size(), static_cast<size_t>(c.width * c.height * c.components));
        // Row 0 is the bottom band, the last row's last pixel the top band.
        EXPECT_TRUE(near(&pixels[0], grey ? dark : bottom, c.components));
        EXPECT_TRUE(near(&pixels[pixels.size() - c.components], grey ? light : top, c.components));
    }
}

// The largest amount of memory this process has held so far, in KiB.
// The file with both sides of its frame (marker "\xff\xc0" baseline,
// "\xff\xc2" progressive) set to side; "" when it has no such frame.
std::string withSides(std::string file, const char* marker, int side) {
    const size_t frame = file.find(marker);  // then length, precision, height, width
    if (frame == std::string::npos) return std::string();
    for (size_t at : {frame + 5, frame + 7}) {
        file[at] = static_cast<char>(side >> 8);
        file[at + 1] = static_cast<char>(side & 0xff);
    }
    return file;
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Starting the decode of a progressive file reads all its scans into
// whole-image arrays: a file of a hundred bytes that declares 30000 x 30000
// is refused from its header, before the library asks for gigabytes. A
// progressive picture of allowed sides decodes within the library's budget.
TEST(JpgReader, ProgressiveFilesOfHugeSidesAreRefusedFromTheirHeader) {
    const std::vector<unsigned char> grey(8 * 8, 90);
    const std::string huge = withSides(encodeJpeg(grey, 8, 8, 1, 10, true), "\xff\xc2", 30000);
    ASSERT_FALSE(huge.empty());
    const long before = peakKilobytes();
    for (bool headerOnly : {true, false}) {
        Bytes none;
        ImageData image = loadBytes(huge, none, headerOnly);
        EXPECT_FALSE(image.loaded);
        EXPECT_EQ(image.error, "jpeg error");
    }
    EXPECT_LT(peakKilobytes() - before, 256 * 1024);

    const unsigned char red[3] = {230, 20, 20}, blue[3] = {20, 20, 230};
    std::vector<unsigned char> bands;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) bands.insert(bands.end(), y < 24 ? red : blue, (y < 24 ? red : blue) + 3);
    Bytes pixels;
    ImageData image = loadBytes(encodeJpeg(bands, 64, 48, 3, 90, true), pixels);
    ASSERT_TRUE(image.loaded) << image.error;
    EXPECT_TRUE(near(&pixels[0], blue, 3));
    EXPECT_TRUE(near(&pixels[(47 * 64 + 63) * 3], red, 3));
}

// A sequential file codes every block of its scan in two bits at least: a
// file of a few hundred bytes that declares 16384 x 16384 cannot hold its
// scan, and is refused as a cut file is, before any whole-image buffer.
TEST(JpgReader, SequentialFilesFarTooShortForTheirSidesAreRefusedEarly) {
    for (int components : {1, 3}) {
        SCOPED_TRACE(components);
        const std::string grey = encodeJpeg(std::vector<unsigned char>(8 * 8 * components, 90), 8, 8, components, 10);
        const std::string huge = withSides(grey, "\xff\xc0", 16384);
        ASSERT_FALSE(huge.empty());
        const long before = peakKilobytes();
        Bytes none;
        ImageData image = loadBytes(huge, none);
        EXPECT_FALSE(image.loaded);
        EXPECT_EQ(image.error, "corrupt data in jpg");
        EXPECT_TRUE(none.empty());
        EXPECT_LT(peakKilobytes() - before, 64 * 1024);
        Bytes header;
        EXPECT_TRUE(loadBytes(huge, header, true).loaded) << "the header alone is read as before";
    }
}

TEST(JpgReader, ReadsFromTheStreamsPositionAndClosesIt) {
    const unsigned char red[3] = {230, 20, 20}, blue[3] = {20, 20, 230};
    TempFolder folder;
    writeFile(folder / "lib", "junk" + twoBandJpeg(8, 8, red, blue) + "more");
    std::FILE* stream = std::fopen((folder / "lib").c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    std::fseek(stream, 4, SEEK_SET);
    ImageData image = jpg.load(stream, Path("in/library.jpg"));
    ASSERT_TRUE(image.loaded) << image.error;
    EXPECT_EQ(image.width, 8);
}

TEST(JpgReader, ADecodingErrorIsLoggedToTheMainLog) {
    // The log is written by a child with a home of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SharedTempFolder home;
    ScopedEnv setHome("HOME", home.path.c_str());
    ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
    writeFile(home / "bad.jpg", "not a jpeg");
    EXPECT_EXIT(
        {
            jpg.load(absolute(home / "bad.jpg"));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    const std::vector<std::string> lines = logLineTexts(home / ".local/share/org.orrery.engine/logs/main.log");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "JPEG ERRPR");
}

}  // namespace
