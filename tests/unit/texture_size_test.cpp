// Power-of-two sizing of textures (the test, the padded side, padding an
// image into its array) and the downscaler by the texture level.

#include <gtest/gtest.h>

#include <vector>

#include "conf.hpp"
#include "image_test_support.hpp"
#include "textureLevel.hpp"

namespace {

TEST(TextureSize, PowersAndTargets) {
    const struct {
        int n, target;
    } cases[] = {{-3, 16},     {0, 16},      {1, 16},      {15, 16},     {16, 16},     {17, 32},  {100, 128},
                 {2047, 2048}, {2048, 2048}, {2049, 4096}, {4095, 4096}, {4096, 4096}, {4097, 0}, {100000, 0}};
    // Sides are rounded up to a power of two of at least 16: -3 and 1 give 16, 17 gives 32. Above
    // 4096 there is no target and the answer is 0.
    for (const auto& c : cases) EXPECT_EQ(targetPowerOf2(c.n), c.target) << c.n;
    for (int n : {8, 4096, 100, 0}) EXPECT_FALSE(powerOf2(n)) << n;
    for (int n : {16, 256, 2048}) EXPECT_TRUE(powerOf2(n)) << n;
}

// An image of its own pixels numbered 1, 2, 3, ...
ImageData numbered(int width, int height, unsigned int bytesPerPixel) {
    const size_t bytes = static_cast<size_t>(width) * height * bytesPerPixel;
    PixelArray pixels = newPixels(bytes);
    // Values wrap at 256: byte 255 holds 0 and byte 256 holds 1 again.
    for (size_t i = 0; i < bytes; ++i) pixels[i] = static_cast<unsigned char>(i + 1);
    return imageRecord(pixels, width, height, bytesPerPixel);
}

TEST(TextureSize, PadLaysRowsIntoTheLowerLeftOfAZeroedArray) {
    ImageData image = numbered(20, 16, 3);
    // The copy is needed because pad puts a new array in place of the one compared against.
    const std::vector<unsigned char> before(image.data.get(), image.data.get() + image.dataSize);
    pad(&image);
    // Width and dataSize go on describing the picture, 20 * 16 * 3 = 960 bytes, although the array
    // behind them now has 32 * 16 * 3 = 1536.
    EXPECT_EQ(image.width, 20);
    EXPECT_EQ(image.dataSize, 20 * 16 * 3);
    for (int row = 0; row < 16; ++row) {
        const unsigned char* padded = image.data.get() + row * 32 * 3;
        EXPECT_EQ(std::vector<unsigned char>(padded, padded + 60),
                  std::vector<unsigned char>(before.begin() + row * 60, before.begin() + (row + 1) * 60));
        EXPECT_EQ(std::vector<unsigned char>(padded + 60, padded + 96), std::vector<unsigned char>(36, 0));
    }

    ImageData rgba = numbered(100, 100, 4);
    pad(&rgba);
    // The height grows from 100 to 128, so the last 28 rows of 128 pixels must be zero.
    EXPECT_EQ(std::vector<unsigned char>(rgba.data.get() + 100 * 128 * 4, rgba.data.get() + 128 * 128 * 4),
              std::vector<unsigned char>(28 * 128 * 4, 0));

    // Powers of two on both sides and sides above 4096 stay as they are.
    for (auto sides : {std::make_pair(16, 16), std::make_pair(5000, 10)}) {
        // 5000 has no target, so the side of 10 is not padded to 16 either. The unchanged pointer
        // shows that no new array was made.
        ImageData same = numbered(sides.first, sides.second, 3);
        unsigned char* pixels = same.data.get();
        pad(&same);
        EXPECT_EQ(same.data.get(), pixels);
    }
}

TEST(TextureSize, RescaleKeepsOnePixelOfEachBlock) {
    if (conf == nullptr) conf = new Conf();
    const int saved = conf->textureLevel;
    // Level 3 keeps every fourth pixel in both directions, so 64 x 32 becomes 16 x 8.
    conf->textureLevel = 3;
    ImageData image = numbered(64, 32, 3);
    const std::vector<unsigned char> source(image.data.get(), image.data.get() + image.dataSize);
    ASSERT_TRUE(rescale(&image));
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.height, 8);
    EXPECT_EQ(image.dataSize, 16 * 8 * 3);
    // Output (1, 1) is source (4, 4).
    EXPECT_EQ(image.data[(1 * 16 + 1) * 3], source[(4 * 64 + 4) * 3]);

    ImageData odd = numbered(20, 16, 3);
    EXPECT_FALSE(rescale(&odd));
    // Level 1 asks for no reduction, so the 20-wide picture that level 3 refused now passes with
    // its size unchanged.
    conf->textureLevel = 1;
    EXPECT_TRUE(rescale(&odd));
    EXPECT_EQ(odd.width, 20);
    conf->textureLevel = 7;
    EXPECT_FALSE(rescale(&odd));
    conf->textureLevel = saved;
}

}  // namespace
