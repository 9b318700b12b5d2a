// The normal-map filter: flat and stepped height images, wrap-around
// neighbours, the first channel as the height, and the source keeping its pixels.

#include <gtest/gtest.h>

#include <vector>

#include "Filters.hpp"
#include "image_test_support.hpp"

namespace {

ImageData heights(int width, int height, unsigned int bytesPerPixel, unsigned char (*at)(int x, int y)) {
    PixelArray pixels = newPixels(static_cast<size_t>(width) * height * bytesPerPixel);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (unsigned int c = 0; c < bytesPerPixel; ++c)
                pixels[(y * width + x) * bytesPerPixel + c] = c == 0 ? at(x, y) : 200;  // only the first channel counts
    return imageRecord(pixels, width, height, bytesPerPixel);
}

std::vector<unsigned char> pixelOf(const ImageData& image, int x, int y) {
    const unsigned char* p = image.data.get() + (y * image.width + x) * 3;
    return {p[0], p[1], p[2]};
}

TEST(Sobel, FlatImagesPointStraightUp) {
    for (auto sides : {std::make_pair(1, 1), std::make_pair(5, 3)}) {
        const int arrays = leaks[LeakSite::imageDataData];
        ImageData normal = sobel(heights(sides.first, sides.second, 3, [](int, int) -> unsigned char { return 90; }));
        for (int y = 0; y < sides.second; ++y)
            for (int x = 0; x < sides.first; ++x)
                EXPECT_EQ(pixelOf(normal, x, y), (std::vector<unsigned char>{127, 127, 255}));
        normal = ImageData();
        EXPECT_EQ(leaks[LeakSite::imageDataData], arrays);  // the source went with its last holder
    }
}

TEST(Sobel, AStepAtTheLeftEdgeAlsoTiltsTheRightEdge) {
    // Column 0 high, the rest low: dx = -4 at column 1, +4 at the last column (its right neighbour wraps to 0).
    ImageData normal = sobel(heights(4, 3, 3, [](int x, int) -> unsigned char { return x == 0 ? 255 : 0; }));
    const float s = 1 / std::sqrt(17.0f);
    const auto byte = [](float c) { return static_cast<unsigned char>((c + 1) * 0.5f * 255); };
    EXPECT_EQ(pixelOf(normal, 1, 1), (std::vector<unsigned char>{byte(4 * s), 127, byte(s)}));
    EXPECT_EQ(pixelOf(normal, 3, 1), (std::vector<unsigned char>{byte(-4 * s), 127, byte(s)}));
    EXPECT_EQ(pixelOf(normal, 2, 1), (std::vector<unsigned char>{127, 127, 255}));
}

TEST(Sobel, RgbaHeightsGiveAnRgbMapAndTheSourceKeepsItsPixels) {
    ImageData source = heights(2, 2, 4, [](int, int) -> unsigned char { return 10; });
    ImageData normal = sobel(source);
    EXPECT_EQ(normal.bytesPerPixel, 3u);
    EXPECT_EQ(normal.dataSize, 12);
    EXPECT_FALSE(normal.data.shares(source.data));
    EXPECT_EQ(pixelOf(normal, 1, 1), (std::vector<unsigned char>{127, 127, 255}));
    // Still readable, by scripts when it is listed.
    ASSERT_TRUE(source.holdsPixels());
    EXPECT_EQ(source.data[0], 10);
}

}  // namespace
