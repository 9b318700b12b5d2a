// The BMP reader: rows padded or packed by the filler rule, both depths, the
// header checks with their renderer-log lines, and sizes and offsets that
// the file's bytes cannot back.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bmp.hpp"
#include "image_test_support.hpp"
#include "leaks.hpp"

namespace {

using namespace imagetest;

// The header fields that the tests vary. Cases fill them by position, as in {54, 3, 2} for offset,
// width and height, so the order of the members matters. Left alone they describe one 24-bit pixel
// directly behind a 54-byte header.
struct Fields {
    uint32_t offset = 54;
    uint32_t width = 1;
    uint32_t height = 1;
    uint32_t planes = 1;
    uint32_t bits = 24;
};

// Builds the 14-byte file header and the 40-byte information header. The places that the tests cut
// or change follow from the order here: header size at byte 14, width at 18, height at 22, planes
// at 26, bits at 28, compression at 30 and image size at 34.
Bytes header(const Fields& f) {
    Bytes bytes = {'B', 'M'};
    // The file size field stays 0 in these files, so the cases that load show that the reader does
    // not depend on it.
    appendLe(bytes, 0, 4);
    appendLe(bytes, 0, 4);
    appendLe(bytes, f.offset, 4);
    appendLe(bytes, 40, 4);
    appendLe(bytes, f.width, 4);
    appendLe(bytes, f.height, 4);
    appendLe(bytes, f.planes, 2);
    appendLe(bytes, f.bits, 2);
    for (int i = 0; i < 6; ++i) appendLe(bytes, 0, 4);
    return bytes;
}

// Binds the shared helper to the BMP reader. The call needs its namespace, because this function
// hides the helper of the same name.
ImageData loadBytes(const Bytes& bytes, Bytes& pixels) {
    return imagetest::loadBytes(
        bytes, "b.bmp", [](Path path) { return bmp.load(path); }, pixels);
}

TEST(BmpReader, ReadsPaddedAndPackedRowsOfBothDepths) {
    // Two rows of three pixels: B, G, R in the file, R, G, B in the record.
    const Bytes row0 = {1, 2, 3, 4, 5, 6, 7, 8, 9}, row1 = {10, 11, 12, 13, 14, 15, 16, 17, 18};
    // Each group of three is reversed while the rows keep the file's order, so row0 comes first in
    // the record as well.
    const Bytes rgb = {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13, 18, 17, 16};
    // What lies between the pixels' bytes and the end of the file, divided by the number of rows,
    // is the candidate for the filler. The trailer after padded rows leaves 46 bytes for two rows,
    // 23 each, where a 9-byte row needs 3, so the rows are read as four-byte rows. Two bytes after
    // two 12-byte rows would be 1 each, but such rows need none and are read as packed. In the
    // longer headers, 14 + 108 = 122 and 14 + 124 = 138 give the offsets, and zeros fill the space
    // after the first 54 bytes.
    struct Case {
        const char* what;
        Bytes file;
        int width, height;
        unsigned int bytesPerPixel;
        Bytes pixels;
    } cases[] = {
        // 78 bytes: rest = 78 - 54 - 18 = 6, so 3 filler bytes after each row.
        {"3 x 2 with four-byte rows", header({54, 3, 2}) + row0 + Bytes{0, 0, 0} + row1 + Bytes{0, 0, 0}, 3, 2, 3, rgb},
        {"3 x 2 packed", header({54, 3, 2}) + row0 + row1, 3, 2, 3, rgb},
        // Bytes after the pixels count as filler too: rest 4, 2 per row.
        {"bytes appended", header({54, 3, 2}) + row0 + Bytes{9, 9} + row1 + Bytes{9, 9}, 3, 2, 3, rgb},
        {"pixels after a gap", header({60, 3, 2}) + Bytes(6, 0xee) + row0 + row1, 3, 2, 3, rgb},
        {"32-bit keeps alpha fourth", header({54, 2, 1, 1, 32}) + Bytes{1, 2, 3, 4, 5, 6, 7, 8}, 2, 1, 4,
         Bytes{3, 2, 1, 4, 7, 6, 5, 8}},
        // Longer information headers: the pixels are found by their offset.
        {"108-byte header",
         changed(header({122, 3, 2}), 14, 108) + Bytes(68, 0) + row0 + Bytes{0, 0, 0} + row1 + Bytes{0, 0, 0}, 3, 2, 3,
         rgb},
        {"124-byte header with bit masks",
         changed(changed(header({138, 2, 1, 1, 32}), 14, 124), 30, 3) + Bytes(84, 0) + Bytes{1, 2, 3, 4, 5, 6, 7, 8}, 2,
         1, 4, Bytes{3, 2, 1, 4, 7, 6, 5, 8}},
        // More left over than a row's filler could be: data after four-byte rows.
        {"a trailer after padded rows",
         header({54, 3, 2}) + row0 + Bytes{0, 0, 0} + row1 + Bytes{0, 0, 0} + Bytes(40, 0x77), 3, 2, 3, rgb},
        // Two bytes after the rows, as some paint programs append, are no
        // filler however few the rows: neither after rows that need none...
        {"a 2-byte trailer after two rows of 12 bytes",
         header({54, 4, 2}) + row0 + Bytes{19, 20, 21} + row1 + Bytes{22, 23, 24} + Bytes{0, 0}, 4, 2, 3,
         Bytes{3, 2, 1, 6, 5, 4, 9, 8, 7, 21, 20, 19, 12, 11, 10, 15, 14, 13, 18, 17, 16, 24, 23, 22}},
        {"a 2-byte trailer after two 32-bit rows", header({54, 1, 2, 1, 32}) + Bytes{1, 2, 3, 4, 5, 6, 7, 8, 0, 0}, 1,
         2, 4, Bytes{3, 2, 1, 4, 7, 6, 5, 8}},
        // ... nor after padded rows.
        {"a 2-byte trailer after padded rows", header({54, 1, 2}) + Bytes{1, 2, 3, 0, 4, 5, 6, 0, 0, 0}, 1, 2, 3,
         Bytes{3, 2, 1, 6, 5, 4}},
        {"a colour profile after 32-bit rows",
         changed(changed(header({138, 1, 2, 1, 32}), 14, 124), 30, 3) + Bytes(84, 0) + Bytes{1, 2, 3, 4, 5, 6, 7, 8} +
             Bytes(3144, 0x55),
         1, 2, 4, Bytes{3, 2, 1, 4, 7, 6, 5, 8}},
        {"signature not tested", changed(changed(header({}), 0, 'x'), 1, 'y') + Bytes{1, 2, 3}, 1, 1, 3,
         Bytes{3, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes pixels;
        ImageData image = loadBytes(c.file, pixels);
        ASSERT_TRUE(image.loaded);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.bytesPerPixel, c.bytesPerPixel);
        EXPECT_EQ(image.bitsPerPixel, static_cast<int>(8 * c.bytesPerPixel));
        // The size counts pixels without filler: 18 for every 3 x 2 image of 24 bits, whether its
        // rows were padded or packed.
        EXPECT_EQ(image.dataSize, static_cast<int>(c.pixels.size()));
        EXPECT_EQ(pixels, c.pixels);
        EXPECT_TRUE(image.error.empty());
    }
}

TEST(BmpReader, WhatTheWriterWritesReadsBack) {
    TempFolder folder;
    Bytes pixels;
    // The products wrap at 256, yet the 45 values all differ because 7 and 256 share no factor, so
    // a swapped channel or row cannot go unnoticed. Five pixels make a row of 15 bytes, which is
    // no multiple of four, so row padding matters as well.
    for (int i = 0; i < 5 * 3 * 3; ++i) pixels.push_back(static_cast<unsigned char>(i * 7));
    ImageData image = imagetest::record(pixels, 5, 3, 3);
    ASSERT_TRUE(bmp.save(absolute(folder / "w.bmp"), image));
    ImageData back = bmp.load(absolute(folder / "w.bmp"));
    ASSERT_TRUE(back.loaded);
    EXPECT_EQ(Bytes(back.data.get(), back.data.get() + back.dataSize), pixels);
}

// Every refusal leaves the record without pixels and sizes, and allocates
// nothing that stays.
TEST(BmpReader, RefusesHeadersAndDataItCannotRead) {
    // One complete 24-bit pixel, so that a 1 x 1 case is refused for its header and not for lack
    // of data.
    const Bytes pixel = {1, 2, 3};
    // The depth is kept only once the whole header has been read and accepted: a cut at 36, inside
    // the image size, still leaves 0, though the bits at 28 were there. The wide image comes with
    // all its 3 * 16385 bytes, so only its width can be the reason. A 2 x 2 image needs 12 bytes
    // and gets 11, and the last case claims 2^30 bytes with 3 present. The height 0xffffffff is -1
    // when read as signed.
    struct Case {
        const char* what;
        Bytes file;
        unsigned int bytesPerPixel;  // as step 4 left it
    } cases[] = {
        {"planes 2", header({54, 1, 1, 2}) + pixel, 0},
        {"16-bit", header({54, 1, 1, 1, 16}) + Bytes{1, 2}, 0},
        {"width cut", cut(header({}), 20), 0},
        {"height cut", cut(header({}), 24), 0},
        {"compression cut", cut(header({}), 32), 0},
        {"image size cut", cut(header({}), 36), 0},
        {"zero width", header({54, 0, 1}) + pixel, 3},
        {"zero height", header({54, 1, 0}) + pixel, 3},
        {"negative height", header({54, 1, 0xffffffffu}) + pixel, 3},
        {"wider than the largest texture", header({54, 16385, 1}) + Bytes(3 * 16385, 0), 3},
        {"offset inside the header", header({50, 1, 1}) + pixel, 3},
        {"offset past the data", header({58, 1, 1}) + pixel, 3},
        {"pixels cut", header({54, 2, 2}) + Bytes(11, 0), 3},
        {"a claim of 16384 x 16384 in 57 bytes", header({54, 16384, 16384, 1, 32}) + pixel, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes pixels;
        // Taken before the load, so that the comparison below sees only what this load allocated
        // and did not give back.
        const int arrays = leaks[LeakSite::imageDataData];
        ImageData image = loadBytes(c.file, pixels);
        EXPECT_FALSE(image.loaded);
        EXPECT_FALSE(image.data);
        EXPECT_EQ(image.width, 0);
        EXPECT_EQ(image.height, 0);
        EXPECT_EQ(image.dataSize, 0);
        EXPECT_EQ(image.bytesPerPixel, c.bytesPerPixel);
        // A refusal leaves the error text empty; the reason goes to the renderer log, which the
        // last test reads.
        EXPECT_EQ(image.error, "");
        EXPECT_EQ(leaks[LeakSite::imageDataData], arrays);
        EXPECT_EQ(leaks[LeakSite::bmpLoadHackdata], 0);
    }
}

TEST(BmpReader, ReadsFromTheStreamsPositionWithinItsByteCount) {
    TempFolder folder;
    // A library-like file: junk, a 1 x 2 BMP with 1 filler byte per row, then more junk.
    Bytes bmpBytes = header({54, 1, 2}) + Bytes{1, 2, 3, 0, 4, 5, 6, 0};
    // The four bytes in front show that the offset 54 counts from the stream's position and not
    // from the start of the file.
    Bytes file = Bytes{'j', 'u', 'n', 'k'} + bmpBytes + Bytes(40, 7);
    writeFile(folder / "lib", std::string(file.begin(), file.end()));
    std::FILE* stream = std::fopen((folder / "lib").c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    std::fseek(stream, 4, SEEK_SET);
    // The byte count of 62 keeps the 40 bytes behind the image out of the filler sum: 62 - 54 - 6
    // = 2, so 1 per row. Counted to the end of the file it would be 42, or 21 per row.
    ImageData image = bmp.load(stream, Path("in/library.bmp"), static_cast<unsigned int>(bmpBytes.size()));
    ASSERT_TRUE(image.loaded);
    EXPECT_EQ(Bytes(image.data.get(), image.data.get() + 6), (Bytes{3, 2, 1, 6, 5, 4}));

    ImageData head = bmp.loadHeader(absolute(folder / "none.bmp"));
    EXPECT_FALSE(head.loaded);
    // Just the 54 header bytes: reading the header alone must succeed without any pixels behind
    // it.
    writeFile(folder / "h.bmp", std::string(bmpBytes.begin(), bmpBytes.begin() + 54));
    head = bmp.loadHeader(absolute(folder / "h.bmp"));
    ASSERT_TRUE(head.loaded);
    EXPECT_FALSE(head.data);
    EXPECT_EQ(head.width, 1);
    EXPECT_EQ(head.height, 2);
    // Worked out from the header as 1 x 2 pixels of 3 bytes, although no array is allocated.
    EXPECT_EQ(head.dataSize, 6);
}

TEST(BmpReader, LogsEachRefusalToTheRendererLog) {
    // The log is written by a child with a home of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style starts the program anew for the child and runs this test from its top,
    // so the set-up up to EXPECT_EXIT happens in both processes, and both have to arrive at the
    // same folder.
    SharedTempFolder home;
    ScopedEnv setHome("HOME", home.path.c_str());
    // With this variable out of the way the log goes below HOME, in .local/share, where the last
    // check looks for it.
    ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
    std::filesystem::create_directories(home / "game");
    // The loads follow this order, and so must the expected lines. The cuts at 27 and 29 fall
    // inside the two-byte planes and bits fields, and short.bmp has a header for 2 x 2 pixels with
    // nothing after it.
    const std::vector<std::pair<std::string, Bytes>> files = {
        {"planes.bmp", header({54, 1, 1, 2})}, {"bpp.bmp", header({54, 1, 1, 1, 8})},
        {"width.bmp", cut(header({}), 20)},    {"planescut.bmp", cut(header({}), 27)},
        {"bppcut.bmp", cut(header({}), 29)},   {"short.bmp", header({54, 2, 2})},
    };
    for (const auto& f : files) writeFile(home / ("game/" + f.first), std::string(f.second.begin(), f.second.end()));
    // The resource base is set inside the child, so the parent's stays as it was. Leaving through
    // std::exit flushes open C streams before the parent reads the log.
    EXPECT_EXIT(
        {
            os()->resourceBase = home / "game/";
            os()->resourceBaseKnown = true;
            for (const auto& f : files) bmp.load(Path(String(f.first)));
            bmp.load(Path("missing.bmp"));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // The texts are compared letter by letter, including the places where no blank stands before
    // the file name. Refused files appear under the name passed to load, the missing one under its
    // full path.
    std::vector<std::string> expected = {
        "Logfile started...",
        "Planes from planes.bmp is not 1, it is 2",
        "Error reading bpp from 'bpp.bmp' bad bpp",
        "Error reading width fromwidth.bmp",
        "Error reading planes from planescut.bmp",
        "Error reading bpp frombppcut.bmp",
        "Error reading image data fromshort.bmp",
        "File Not Found : " + home / "game/missing.bmp",
    };
    EXPECT_EQ(logLineTexts(home / ".local/share/org.orrery.engine/logs/renderer.log"), expected);
}

}  // namespace
