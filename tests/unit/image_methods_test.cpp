// The methods of the Lua image entries: pixel reads and writes with their
// bounds and argument lines, saving a copy, and records that hold no pixels
// (released after an upload) or one grey byte per pixel.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileIo.hpp"
#include "FileIo_script.hpp"
#include "image_test_support.hpp"
#include "jpeg_fixture.hpp"
#include "leaks.hpp"
#include "level.hpp"
#include "script_test_support.hpp"
#include "texture.hpp"

namespace {

using scripttest::eval;

class ImageMethods : public ::testing::Test {
protected:
    void SetUp() override {
        scripttest::host();
        imageTable();
        folder = scripttest::resources();
        listed = loadedImages.size();
        // 4 x 4 RGBA, pixel (1, 2) = 10, 20, 30, 40; 2 x 1 RGB; 2 x 2 grey.
        std::vector<unsigned char> rgba(4 * 4 * 4, 0);
        const unsigned char pixel[4] = {10, 20, 30, 40};
        // Rows of 4 pixels with 4 bytes each put pixel (1, 2) at byte (2 * 4 + 1) * 4 = 36.
        std::copy(pixel, pixel + 4, rgba.begin() + (2 * 4 + 1) * 4);
        ASSERT_TRUE(saveImage(Path("pix.tga"), imagetest::record(rgba, 4, 4, 4)));
        unsigned char rgb[6] = {1, 2, 3, 4, 5, 6};
        ASSERT_TRUE(saveImage(Path("rgb.tga"), imageRecord(PixelArray::borrow(rgb, sizeof rgb), 2, 1, 3)));
        // JPEG subtracts 128 from 8-bit samples before its transform, so an even 128 leaves only
        // zero coefficients and comes back exactly despite the lossy format.
        scripttest::writeFile(folder + "grey.jpg", encodeJpeg(std::vector<unsigned char>(4, 128), 2, 2, 1, 100));
        // pix must be loaded first: the tests reach its record as loadedImages[listed].
        for (const char* file : {"pix.tga", "rgb.tga", "grey.jpg"}) ASSERT_TRUE(loadImage(Path(file)).loaded);
        scripttest::clearConsole();
    }
    // Records left behind would win over those of the next test, since the older of two records of
    // one name is used.
    void TearDown() override { imagetest::unlistImagesFrom(listed); }
    // Runs the Lua text; the console's last line ("" when it wrote none).
    static std::string run(const std::string& code) {
        // Cleared first, so that the returned line can only come from this code.
        scripttest::clearConsole();
        script()->run(String(code));
        return std::string(scripttest::lastMessage());
    }
    // Reads a colour's parts, from 0 to 1, back as bytes. Adding 0.5 before rounding down absorbs
    // small floating-point errors, so 10 / 255 gives 10 and not 9. The call has to return a
    // colour; calls with bad arguments go through run instead.
    static std::string value(const std::string& call) {
        return eval("(function() local v = " + call +
                    " local function b(c) return math.floor(c * 255 + 0.5) end"
                    " return b(v.r) .. ',' .. b(v.g) .. ',' .. b(v.b) .. ',' .. b(v.a) end)()");
    }

    std::string folder;
    // The length of loadedImages before this test's loads, and so the index of pix.
    size_t listed = 0;
};

// Coordinates start at 0, so 4 is already outside a side of 4. A failed read still returns a
// colour with zero parts. A fractional position inside the image gives black without a message,
// but -0.5 is reported as out of bounds. Images without an alpha byte answer 255 for it, and a
// grey byte fills all three colours. The image is found by the name field of the first argument.
TEST_F(ImageMethods, GetValueReadsBottomRowFirstAndSaysWhatIsWrong) {
    const struct {
        const char* call;
        const char* value;
        const char* line;
    } cases[] = {
        {"image.pix:getValue(1, 2)", "10,20,30,40", ""},
        {"image.pix:getValue(1.5, 2)", "0,0,0,0", ""},
        {"image.pix:getValue(4, 0)", "0,0,0,0", "get image error: out of bounds x:4 y:0 on image:pix"},
        {"image.pix:getValue(0, -0.5)", "0,0,0,0", "get image error: out of bounds x:0 y:-0.5 on image:pix"},
        {"image.rgb:getValue(1, 0)", "4,5,6,255", ""},
        {"image.rgb:getValue(0.5, 0)", "0,0,0,255", ""},
        {"image.grey:getValue(1, 1)", "128,128,128,255", ""},
        {"image.pix.getValue({name = 'none'}, 0, 0)", "0,0,0,0", "getimagevalueerror"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        scripttest::clearConsole();
        EXPECT_EQ(value(c.call), c.value);
        EXPECT_EQ(std::string(scripttest::lastMessage()), c.line);
    }
    // The colon passes the entry itself as first argument. With the dot a number takes its place
    // and is refused, just like a missing coordinate or one given as a string.
    for (const char* misuse : {"image.pix:getValue(1)", "image.pix:getValue('1', 2)", "image.pix.getValue(1, 2, 3)"})
        EXPECT_EQ(run(std::string("local v = ") + misuse), "getimagevalue bad args") << misuse;
}

TEST_F(ImageMethods, SetValueStoresTruncatedClampedBytes) {
    EXPECT_EQ(run("image.pix:setValue(0, 0, 2, -1, 0.5)"), "");
    EXPECT_EQ(value("image.pix:getValue(0, 0)"), "255,0,127,0");
    EXPECT_EQ(run("image.pix:setValue(1, 2, 1, 1, 1, 0.2)"), "");
    EXPECT_EQ(value("image.pix:getValue(1, 2)"), "255,255,255,51");
    // A 3-byte image ignores alpha; a grey one takes the mean.
    EXPECT_EQ(run("image.rgb:setValue(1, 0, 0, 0, 0, 1)"), "");
    EXPECT_EQ(value("image.rgb:getValue(1, 0)"), "0,0,0,255");
    // The mean of 1, 0 and 0 is a third, which is stored as 85 and read back in all three colours.
    EXPECT_EQ(run("image.grey:setValue(0, 0, 1, 0, 0)"), "");
    EXPECT_EQ(value("image.grey:getValue(0, 0)"), "85,85,85,255");

    // y is tested before x, so (4, -1) reports y although both are outside. A coordinate equal to
    // the side is refused as well. Unlike getValue, a fraction gets a message of its own.
    const struct {
        const char* call;
        const char* line;
    } misuse[] = {
        {"image.pix:setValue(0, 4, 1, 1, 1)", "Error, y>height"},
        {"image.pix:setValue(4, -1, 1, 1, 1)", "Error, y<0"},
        {"image.pix:setValue(4, 0, 1, 1, 1)", "Error, x>width"},
        {"image.pix:setValue(-1, 0, 1, 1, 1)", "Error, x<0"},
        {"image.pix:setValue(0.5, 0, 1, 1, 1)", "error, x and y must be integer values"},
        {"image.pix:setValue(0, 0, 1, 1)", "set value error, bad args"},
        {"image.pix:setValue(0, 0, 1, 1, 'a')", "set value error, bad args"},
        {"image.pix.setValue({name = 'none'}, 0, 0, 1, 1, 1)", "saveimageerror"},
        {"image.pix:setValue(0, 0, 0/0, 1, 1)", ""},
    };
    for (const auto& c : misuse) EXPECT_EQ(run(c.call), c.line) << c.call;
    // Of the calls above only the last one stored anything: 0/0 is not a number and becomes 0
    // instead of being refused. The pixel was 255, 0, 127, 0 before.
    EXPECT_EQ(value("image.pix:getValue(0, 0)"), "0,255,255,0");
}

TEST_F(ImageMethods, SaveWritesACopyByTheExtension) {
    // The pixel is changed in memory first, so the copy matches only if save takes the loaded
    // pixels and not the file pix.tga.
    EXPECT_EQ(run("image.pix:setValue(3, 3, 1, 0, 0, 1) image.pix:save('copy.tga')"), "");
    ImageData copy = loadImage(Path("copy.tga"));
    ASSERT_TRUE(copy.loaded);
    // Taken after the load of the copy: loading adds to loadedImages, and a list that grows may
    // move its elements and leave an earlier reference dangling.
    const ImageData& original = loadedImages[listed];
    EXPECT_EQ(std::vector<unsigned char>(copy.data.get(), copy.data.get() + copy.dataSize),
              std::vector<unsigned char>(original.data.get(), original.data.get() + original.dataSize));
    // A save that writes nothing says why.
    const struct {
        const char* call;
        const char* line;
    } unwritten[] = {
        {"image.pix:save('copy.png')", "save error, unknown file type 'png'"},
        {"image.pix:save('copy')", "save error, unknown file type ''"},
        {"image.pix:save('')", "save error, no file name"},
        {"image.pix:save('missing/copy.tga')", "save error, could not write 'missing/copy.tga'"},
    };
    for (const auto& c : unwritten) EXPECT_EQ(run(c.call), c.line) << c.call;
    // An unknown file type must be refused before a file is created.
    EXPECT_FALSE(std::filesystem::exists(folder + "copy.png"));
    EXPECT_EQ(run("image.pix:save()"), "save error, bad args");
    // A number is not accepted as a file name, although Lua could turn it into a string.
    EXPECT_EQ(run("image.pix:save(3)"), "save error, bad args");
    EXPECT_EQ(run("image.pix.save({name = 'none'}, 'x.tga')"), "SAVE ERROR SOURCE NOT FOUND");
}

TEST_F(ImageMethods, ReleasedPixelsCountAsNoImage) {
    // As after an upload that took the pixels over.
    loadedImages[listed].data.release();
    EXPECT_EQ(value("image.pix:getValue(1, 2)"), "0,0,0,0");
    EXPECT_EQ(std::string(scripttest::lastMessage()), "getimagevalueerror");
    EXPECT_EQ(run("image.pix:setValue(0, 0, 1, 1, 1)"), "saveimageerror");
    EXPECT_EQ(run("image.pix:save('gone.tga')"), "SAVE ERROR SOURCE NOT FOUND");
    EXPECT_FALSE(std::filesystem::exists(folder + "gone.tga"));
    // A failed load keeps its name but has no pixels either.
    loadImage(Path("missing.tga"));
    EXPECT_EQ(run("image.missing:setValue(0, 0, 1, 1, 1)"), "saveimageerror");
}

// The second load names its record "rgb" as well. Reading 1, 2, 3 and not 9, 9, 9 shows that the
// first record is the one found.
TEST_F(ImageMethods, TheOlderOfTwoRecordsOfOneNameIsTheOneUsed) {
    unsigned char other[6] = {9, 9, 9, 9, 9, 9};
    ASSERT_TRUE(saveImage(Path("rgb2.tga"), imageRecord(PixelArray::borrow(other, sizeof other), 2, 1, 3)));
    ASSERT_TRUE(loadImage(Path("rgb2.tga"), "rgb").loaded);
    EXPECT_EQ(value("image.rgb:getValue(0, 0)"), "1,2,3,255");
}

// luaUpload publishes a level's texture in the same Lua table as loaded images, but its entry
// carries only copied numbers. The pixel methods search the loaded images by name, so they work on
// a level's entry only when a loaded image shares that name.
TEST_F(ImageMethods, LevelImageEntriesHoldCopiesAndReachOnlyLoadedImages) {
    Level scene;
    TextureImage wall;
    wall.name = "wall";
    wall.width = 256;
    wall.height = 128;
    wall.bytesPerPixel = 3;
    EXPECT_EQ(scene.luaUpload(&wall), 1);
    EXPECT_EQ(eval("image.wall.name .. ' ' .. image.wall.size.x .. ' ' .. image.wall.size.y .. ' ' .. "
                   "image.wall.bytesPerPixel"),
              "wall 256 128 3");
    // The writes change the entry alone; the level's texture keeps its width and depth.
    script()->run("image.wall.size.x = 5 image.wall.bytesPerPixel = 1");
    EXPECT_EQ(wall.width, 256);
    EXPECT_EQ(wall.bytesPerPixel, 3);
    EXPECT_EQ(eval("image.wall.size.x .. ' ' .. image.wall.bytesPerPixel"), "5 1");
    // The image loader holds no image of that name.
    EXPECT_EQ(value("image.wall:getValue(0, 0)"), "0,0,0,0");
    EXPECT_EQ(std::string(scripttest::lastMessage()), "getimagevalueerror");
    EXPECT_EQ(run("image.wall:setValue(0, 0, 1, 1, 1)"), "saveimageerror");
    EXPECT_EQ(run("image.wall:save('wall.tga')"), "SAVE ERROR SOURCE NOT FOUND");
    // The Lua table outlives the test, so the entry is taken out again.
    script()->run("image.wall = nil");

    // A level image named like a loaded one replaces its entry; the methods still reach the loaded image.
    TextureImage pix = wall;
    pix.name = "pix";
    EXPECT_EQ(scene.luaUpload(&pix), 1);
    EXPECT_EQ(eval("image.pix.size.x"), "256");
    // The size now comes from the level's texture, 256, while the pixel still comes from the
    // loaded 4 x 4 image.
    EXPECT_EQ(value("image.pix:getValue(1, 2)"), "10,20,30,40");

    TextureImage unnamed = wall;
    unnamed.name = "";
    // A texture without a name could not be reached from a script: nothing is published and 0 is
    // returned.
    EXPECT_EQ(scene.luaUpload(&unnamed), 0);
    EXPECT_EQ(eval("tostring(image[''])"), "nil");
}

}  // namespace

// An image published again under its name replaces its entry, records and
// all, and texture.delete takes the entry's records with it.
TEST_F(ImageMethods, AnEntryPublishedAgainReplacesTheOne) {
    // Counts the C++ records behind the Lua entries, where a duplicate would show that a lookup in
    // Lua cannot reveal. Empty places in the list are skipped.
    auto recordsNamed = [](const char* name) {
        size_t n = 0;
        for (const LuaType* entry : imageTable()->children) n += entry && entry->name == name ? 1 : 0;
        return n;
    };
    // A static local runs scriptInit once per process, however often this test is repeated.
    static const bool registered = texture.scriptInit();
    ASSERT_TRUE(registered);
    // Three publications under one name must leave one record, with the size of the last.
    for (int size = 1; size <= 3; ++size) publishImage(String("again"), size, size, 3);
    EXPECT_EQ(recordsNamed("again"), 1u);
    EXPECT_EQ(eval("image.again.size.x"), "3");
    // Deleting has to remove both sides, the record in C++ and the entry that scripts see.
    EXPECT_EQ(run("texture.delete('pix')"), "");
    EXPECT_EQ(recordsNamed("pix"), 0u);
    EXPECT_EQ(eval("image.pix"), "nil");
}
