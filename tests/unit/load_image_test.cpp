// loadImage: the codec chosen by the exact extension, the name,
// the record listed in loadedImages and the entry published in the Lua table
// image (also for a failed read); and the size and file-type helpers.

#include <gtest/gtest.h>

#include <string>

#include "FileIo.hpp"
#include "FileIo_script.hpp"
#include "bmp.hpp"
#include "image_test_support.hpp"
#include "jpeg_fixture.hpp"
#include "leaks.hpp"
#include "script_test_support.hpp"

namespace {

using scripttest::eval;

// A 2 x 1 RGB picture as BMP and TGA and a small JPEG, in the resource folder.
class LoadImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        scripttest::host();
        imageTable();
        folder = scripttest::resources();
        unsigned char pixels[6] = {10, 20, 30, 40, 50, 60};
        // The array is declared before the record that borrows it, so it outlives it; its six
        // bytes are 2 x 1 pixels of 3 bytes.
        ImageData image = imageRecord(PixelArray::borrow(pixels, sizeof pixels), 2, 1, 3);
        ASSERT_TRUE(saveImage(Path("pic.bmp"), image));
        ASSERT_TRUE(saveImage(Path("my.texture.bmp"), image));
        ASSERT_TRUE(saveImage(Path("pic.tga"), image));
        const unsigned char red[3] = {200, 0, 0};
        scripttest::writeFile(folder + "pic.jpeg", twoBandJpeg(8, 4, red, red));
        // Taken last: the tests measure the list's growth from here, and TearDown unlists from
        // this index on.
        listed = loadedImages.size();
    }
    // Releases what the test loaded and takes its records off the list again.
    void TearDown() override { imagetest::unlistImagesFrom(listed); }

    std::string folder;
    size_t listed = 0;
};

// Three cases share the name pic, so each entry is checked before the next load replaces it in the
// Lua table.
TEST_F(LoadImageTest, EachKnownExtensionReadsListsAndPublishes) {
    struct Case {
        const char* file;
        const char* name;
        int width, height, bytesPerPixel;
    } cases[] = {
        {"pic.bmp", "pic", 2, 1, 3},
        {"pic.tga", "pic", 2, 1, 3},
        {"pic.jpeg", "pic", 8, 4, 3},
        {"my.texture.bmp", "my", 2, 1, 3},
    };
    // The counter is global, so the test compares its growth, one for each of the four loads, and
    // not its value.
    const int flags = leaks[LeakSite::imageDataDataLoaded];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ImageData image = loadImage(Path(c.file));
        ASSERT_TRUE(image.loaded) << image.error;
        // The name ends at the first dot and the extension starts after the last one:
        // my.texture.bmp is named my yet read as a BMP.
        EXPECT_EQ(image.name, c.name);
        EXPECT_EQ(image.absolutePath, folder + c.file);
        EXPECT_EQ(image.relativePath, "");
        EXPECT_TRUE(image.holdsPixels());
        // The listed record shares the pixels.
        EXPECT_TRUE(loadedImages.back().data.shares(image.data));
        const std::string entry = std::string("image[\"") + c.name + "\"]";
        EXPECT_EQ(eval(entry + ".name"), c.name);
        EXPECT_EQ(eval(entry + ".size.x"), std::to_string(c.width));
        EXPECT_EQ(eval(entry + ".size.y"), std::to_string(c.height));
        EXPECT_EQ(eval(entry + ".bytesPerPixel"), std::to_string(c.bytesPerPixel));
        EXPECT_EQ(eval("type(" + entry + ".getValue)"), "function");
        EXPECT_EQ(eval("type(" + entry + ".setValue)"), "function");
        EXPECT_EQ(eval("type(" + entry + ".save)"), "function");
    }
    EXPECT_EQ(loadedImages.size(), listed + 4);
    EXPECT_EQ(leaks[LeakSite::imageDataDataLoaded], flags + 4);
    // The same name twice: two records, the older first; the entry is the newer.
    EXPECT_EQ(loadedImages[listed].name, "pic");
    // Two past the start is the third case, pic.jpeg, 8 wide; the two records before it are 2
    // wide.
    EXPECT_EQ(loadedImages[listed + 2].width, 8);
    EXPECT_EQ(eval("image.pic.size.x"), "8");
}

TEST_F(LoadImageTest, ANameGivenReplacesTheFileName) {
    ImageData image = loadImage(Path("pic.tga"), "stone \"wall\"");
    EXPECT_TRUE(image.loaded);
    EXPECT_EQ(image.name, "stone \"wall\"");
    // Lua's single quotes let the key hold the double quotes unescaped.
    EXPECT_EQ(eval("image['stone \"wall\"'].size.x"), "2");
}

TEST_F(LoadImageTest, AFailedReadIsStillListedAndPublishedWithSizeZero) {
    // SetUp writes no rock.bmp. The extension is known, so the failed read still goes through
    // listing and publishing.
    ImageData image = loadImage(Path("rock.bmp"));
    EXPECT_FALSE(image.loaded);
    EXPECT_EQ(loadedImages.size(), listed + 1);
    EXPECT_EQ(loadedImages.back().name, "rock");
    EXPECT_EQ(eval("image.rock.size.x"), "0");
    EXPECT_EQ(eval("image.rock.size.y"), "0");
}

TEST_F(LoadImageTest, OtherExtensionsAreNotReadListedOrPublished) {
    // The copy is a valid JPEG, so only the upper-case extension can be the reason for the
    // refusal.
    scripttest::writeFile(folder + "photo.JPG", scripttest::readFile(folder + "pic.jpeg"));
    for (const char* file : {"photo.JPG", "pic.png", "pic", "pic.Bmp"}) {
        SCOPED_TRACE(file);
        ImageData image = loadImage(Path(file));
        EXPECT_FALSE(image.loaded);
        EXPECT_EQ(image.error, "unknown file type '" + Path(file).getExtension() + "'");
        EXPECT_FALSE(image.data);
    }
    // Spelled out because the loop builds its expected text with getExtension and would not notice
    // if that changed the case.
    EXPECT_EQ(loadImage(Path("photo.JPG")).error, "unknown file type 'JPG'");
    EXPECT_EQ(eval("image.photo"), "nil");
    EXPECT_EQ(loadedImages.size(), listed);
}

TEST(ImageHelpers, CheckSizeAndGetFileType) {
    // Only the powers of two from 16 to 2048 pass; 8 and 4096, just outside, are refused.
    for (int n = -1; n <= 4097; ++n) {
        const bool power = n == 16 || n == 32 || n == 64 || n == 128 || n == 256 || n == 512 || n == 1024 || n == 2048;
        EXPECT_EQ(checkSize(n), power) << n;
    }
    struct Case {
        const char* text;
        char separator;
        const char* type;
    } cases[] = {
        {"Image.BMP", '.', "bmp"}, {"abc", '.', "bc"},  {"a", '.', ""},      {"", '.', ""},
        {".tga", '.', "tga"},      {"a/b/C", '/', "c"}, {"x.y.Z", '.', "z"}, {"ab.", '.', ""},
    };
    // The type is the lower-cased text after the last separator. Without a separator the first
    // character is still dropped, so abc gives bc and a gives an empty type.
    for (const Case& c : cases) EXPECT_EQ(getFileType(c.text, c.separator), c.type) << c.text;
}

}  // namespace
