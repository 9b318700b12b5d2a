// The thumbnail tool on a real driver: the size by aspect, truncated, and the
// picture read back from what it drew.

#include <gtest/gtest.h>
#include "gl.hpp"

#include <string>

#include "FileIo.hpp"
#include "bmp.hpp"
#include "conf_test_support.hpp"
#include "image_test_support.hpp"
#include "imagetools.hpp"
#include "leaks.hpp"
#include "overlay_gl_support.hpp"

namespace {

TEST(ImageToolsGl, ThumbnailSizeFollowsTheAspectAndHoldsThePicture) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    CurrentConf settings;
    // The configured size is matched to the test window before anything is drawn.
    conf->currentWidth = overlaygl::windowWidth;
    conf->currentHeight = overlaygl::windowHeight;
    TempFolder folder;
    ScopedResourceBase resources(folder.path + "/");
    // The longer side becomes the size asked for and the other follows the aspect: 128 * 256 / 512
    // = 64, and 64 * 100 / 300 = 21.3, cut to 21.
    const struct {
        int width, height, size, thumbWidth, thumbHeight;
    } cases[] = {{512, 256, 128, 128, 64}, {100, 300, 64, 21, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        std::vector<unsigned char> pixels(static_cast<size_t>(c.width) * c.height * 3);
        // Steps over whole pixels and sets the first of three channels, leaving the others 0.
        for (size_t i = 0; i < pixels.size(); i += 3) pixels[i] = 200;
        Path source;
        source.setAbsolute(String(folder / "source.bmp"));
        ASSERT_TRUE(saveImage(source, imagetest::record(pixels, c.width, c.height, 3)));
        ASSERT_TRUE(imageTools().thumbnail(source, "thumb.tga", c.size));
        ImageData thumb = readImageFile(Path("thumb.tga"));
        ASSERT_TRUE(thumb.loaded);
        EXPECT_EQ(thumb.width, c.thumbWidth);
        EXPECT_EQ(thumb.height, c.thumbHeight);
        // Row times width plus column, times three bytes: for 21 x 64 that is (32 * 21 + 10) * 3 =
        // 2046. The tolerance of 8 allows for rounding in drawing and reading back.
        const unsigned char* middle = thumb.data.get() + ((thumb.height / 2) * thumb.width + thumb.width / 2) * 3;
        EXPECT_NEAR(middle[0], 200, 8);
        EXPECT_NEAR(middle[1], 0, 8);
    }
}

}  // namespace
