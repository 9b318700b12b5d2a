// Level texture images: defaults and the texture-name accessors, the record
// that write produces and size predicts, and reading stored pixels back from
// a level file, including files that cannot be read.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "leaks.hpp"
#include "os_test_support.hpp"
#include "texture_image.hpp"

namespace {

std::string u32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

TEST(TextureImage, DefaultsAndTheTextureNameAccessors) {
    TextureImage image;
    EXPECT_FALSE(image.glNameSet());
    EXPECT_EQ(image.appliedLevel, -1);
    EXPECT_FALSE(image.external);
    EXPECT_FALSE(image.data);
    EXPECT_EQ(image.bytesPerPixel, 0);
    EXPECT_EQ(image.dataOffset, -1);
    EXPECT_EQ(image.flags, 0u);
    image.glName(7);
    EXPECT_TRUE(image.glNameSet());
    image.glNameSet(false);
    EXPECT_FALSE(image.glNameSet());
    EXPECT_EQ(image.glName(), 7u);
}

TEST(TextureImage, WriteGivesTheBytesSizePredicts) {
    unsigned char pixels[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    TextureImage stored;
    stored.width = stored.height = 2;
    stored.bytesPerPixel = 3;
    stored.data = PixelArray::borrow(pixels, sizeof pixels);
    TextureImage external;
    external.external = true;
    external.flags = 65;
    TextureImage named = external;
    named.absolutePath = "/a/b.tga";
    named.relativePath = "b.tga";
    // Pixels that are not held are written as zeros, never read.
    TextureImage released = stored;
    released.data = PixelArray::borrow(pixels, sizeof pixels);
    released.releasePixels();
    const struct {
        const char* what;
        const TextureImage& image;
        std::string bytes;
    } cases[] = {
        {"stored 2 x 2 RGB", stored,
         std::string(1, '\0') + u32(2) + u32(2) + std::string("\x03\x00", 2) + std::string(pixels, pixels + 12)},
        {"external, empty paths", external, std::string(1, '\1') + u32(65) + u32(0) + u32(0)},
        {"external with paths", named,
         std::string(1, '\1') + u32(65) + u32(8) + "/a/b.tga" + '\0' + u32(5) + "b.tga" + '\0'},
        {"released pixels", released,
         std::string(1, '\0') + u32(2) + u32(2) + std::string("\x03\x00", 2) + std::string(12, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream out;
        EXPECT_EQ(c.image.write(&out), 1);
        EXPECT_EQ(out.str(), std::string(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(c.image.size(), static_cast<int>(out.str().size()));
    }
    EXPECT_EQ(stored.size(), 23);
    EXPECT_EQ(external.size(), 13);
}

TEST(TextureImage, LoadReadsStoredPixelsOnceAndOnlyWhenItHasAPlace) {
    TempFolder folder;
    writeFile(folder / "level.kxl", "header" + std::string("\x0a\x0b\x0c\x0d\x0e\x0f", 6) + "tail");
    TextureImage image;
    image.width = 2;
    image.height = 1;
    image.bytesPerPixel = 3;
    image.absolutePath = String(folder / "level.kxl");
    image.dataOffset = 6;
    const int arrays = leaks[LeakSite::textureImageData], flags = leaks[LeakSite::textureImageDataLoaded];
    {
        TextureImage copy = image;
        image.load();
        ASSERT_TRUE(image.holdsPixels());
        EXPECT_EQ(std::string(image.data.get(), image.data.get() + 6), "\x0a\x0b\x0c\x0d\x0e\x0f");
        EXPECT_EQ(leaks[LeakSite::textureImageData], arrays + 1);
        EXPECT_EQ(leaks[LeakSite::textureImageDataLoaded], flags + 1);
        // Held pixels are not read again.
        unsigned char* first = image.data.get();
        image.load();
        EXPECT_EQ(image.data.get(), first);
        EXPECT_FALSE(copy.holdsPixels());  // made before the image had pixels

        // A release reaches every copy; a copy that reads the pixels back
        // gives them to all that share the released array.
        copy = image;
        image.releasePixels();
        EXPECT_FALSE(image.holdsPixels());
        EXPECT_FALSE(copy.holdsPixels());
        EXPECT_EQ(leaks[LeakSite::textureImageData], arrays);
        copy.load();
        ASSERT_TRUE(image.holdsPixels());
        EXPECT_EQ(image.data.get(), copy.data.get());
        EXPECT_EQ(leaks[LeakSite::textureImageData], arrays + 1);
        image = TextureImage();
    }
    // The last holder takes the array and the loaded flag with it.
    EXPECT_EQ(leaks[LeakSite::textureImageData], arrays);
    EXPECT_EQ(leaks[LeakSite::textureImageDataLoaded], flags);

    // No data offset, or no path: nothing happens, however often.
    TextureImage external;
    external.external = true;
    external.absolutePath = String(folder / "level.kxl");
    external.load();
    external.load();
    EXPECT_FALSE(external.data);
}

TEST(TextureImage, AFileThatCannotBeReadLeavesNoPixels) {
    TempFolder folder;
    writeFile(folder / "short.kxl", "0123456789");
    struct Case {
        const char* what;
        std::string file;
        int offset;
    } cases[] = {
        {"missing file", folder / "none.kxl", 0},
        {"pixels past the end", folder / "short.kxl", 8},
    };
    const int arrays = leaks[LeakSite::textureImageData];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextureImage image;
        image.width = image.height = 2;
        image.bytesPerPixel = 4;
        image.absolutePath = String(c.file);
        image.dataOffset = c.offset;
        image.load();
        EXPECT_FALSE(image.holdsPixels());
        EXPECT_EQ(leaks[LeakSite::textureImageData], arrays);
    }
    // Sizes no image can have allocate nothing.
    TextureImage huge;
    huge.width = huge.height = 1 << 20;
    huge.bytesPerPixel = 4;
    huge.absolutePath = String(folder / "short.kxl");
    huge.dataOffset = 0;
    huge.load();
    EXPECT_FALSE(huge.data);
}

}  // namespace
