// Thumbnail grids drawn under the overlay's projection in the 800 x 600
// window: the cells of the default grid, the quarter turns, pictures loaded
// only once they come on screen and at most once, and the visible set's
// files, and the textures a grid leaves behind when it goes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScriptConsole.hpp"
#include "conf.hpp"
#include "overlay_gl_support.hpp"
#include "resource_pictures.hpp"
#include "texture.hpp"
#include "thumbnails.hpp"

namespace {

using overlaygl::Rgb;
using overlaygl::colour::black;
using overlaygl::colour::blue;
using overlaygl::colour::green;
using overlaygl::colour::red;
using overlaygl::colour::white;

class ThumbnailsGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
        scripttest::clearConsole();
    }

    // An 8 x 8 picture of four quarters: red at the top left, green at the
    // top right, blue at the bottom left, white at the bottom right. Its
    // name relative to the resource folder.
    std::string quarters(const std::string& name) {
        std::vector<unsigned char> pixels;
        for (int y = 0; y < 8; ++y)  // bottom row first
            for (int x = 0; x < 8; ++x) {
                const bool top = y >= 4, left = x < 4;
                const unsigned char r = top == left ? 255 : 0;
                const unsigned char g = !left ? 255 : 0;
                const unsigned char b = !top ? 255 : 0;
                pixels.insert(pixels.end(), {r, g, b});
            }
        return folder.bmp(name, pixels, 8, 8);
    }
    // The overlay's frame over a cleared black window, then the grid.
    void draw(Thumbnails& grid) {
        overlaygl::clearedOverlayFrame();
        grid.draw();
    }
    // The colours a quarter inside each top corner of a drawn thumbnail.
    static Rgb topLeftOf(const Thumb& t) {
        return overlaygl::pixel(int(t.topLeft.x + t.drawnSize.x / 4), int(-t.topLeft.y + t.drawnSize.y / 4));
    }
    static Rgb topRightOf(const Thumb& t) {
        return overlaygl::pixel(int(t.topLeft.x + 3 * t.drawnSize.x / 4), int(-t.topLeft.y + t.drawnSize.y / 4));
    }
    static std::vector<std::string> texts(const Array<String>& files) { return {files.begin(), files.end()}; }
    static int consoleLinesStartingWith(const std::string& start) {
        int found = 0;
        for (const auto& message : console()->messages)
            if (message.text.compare(0, start.size(), start) == 0) ++found;
        return found;
    }

    overlaygl::WindowSettings settings;
    overlaygl::ResourceFolder folder{"thumbs-gl"};
};

TEST_F(ThumbnailsGl, DefaultGridFillsRowsOfFiveAndLoadsWhatComesOnScreen) {
    Thumbnails grid;
    std::vector<std::string> files;
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp", "f.bmp"}) {
        files.push_back(quarters(name));
        ASSERT_TRUE(grid.add(files.back()));
    }
    // The first row just above the bottom edge: the second row is off screen.
    grid.pos = FloatVector3d(0, -550, 0);
    draw(grid);
    EXPECT_EQ(grid.picsPerRow, 4);
    for (int i = 0; i < 6; ++i) {
        const Thumb* t = grid.thumb(files[static_cast<size_t>(i)]);
        ASSERT_NE(t, nullptr);
        EXPECT_FLOAT_EQ(t->topLeft.x, 18 + 100 * (i % 5)) << i;
        EXPECT_FLOAT_EQ(t->topLeft.y, -550 - 84 * (i / 5)) << i;
        EXPECT_FLOAT_EQ(t->drawnSize.x, 64);
        EXPECT_FLOAT_EQ(t->drawnSize.y, 48);
        EXPECT_EQ(t->loaded, i < 5) << i;
    }
    EXPECT_EQ(texts(grid.currentlyVisible()), std::vector<std::string>(files.begin(), files.begin() + 5));
    EXPECT_TRUE(red(topLeftOf(*grid.thumb(files[4]))));
    EXPECT_TRUE(black(overlaygl::pixel(10, 560))) << "the margin left of the first column";
    EXPECT_FALSE(grid.isThumbVisible(files[5]));

    // Moved up, the sixth comes on screen and loads at that rebuild.
    grid.pos.y = -400;
    draw(grid);
    const Thumb* sixth = grid.thumb(files[5]);
    EXPECT_TRUE(sixth->loaded);
    EXPECT_TRUE(grid.isThumbVisible(files[5]));
    EXPECT_EQ(grid.currentlyVisible().size(), 6u);
    EXPECT_TRUE(green(topRightOf(*sixth)));

    // A still grid is not laid out again (a smaller window changes nothing);
    // a change of scale.y, which the layout does not use, rebuilds it.
    settings.currentHeight = 450;
    draw(grid);
    EXPECT_EQ(grid.currentlyVisible().size(), 6u);
    grid.scale.y = 400;
    draw(grid);
    EXPECT_EQ(grid.currentlyVisible().size(), 5u);

    // Too narrow for one column: nothing laid out.
    grid.scale.x = 83;
    draw(grid);
    EXPECT_EQ(grid.picsPerRow, -1);
    EXPECT_TRUE(grid.currentlyVisible().empty());
}

TEST_F(ThumbnailsGl, QuarterTurnsTurnOrMirrorThePicture) {
    const std::string file = quarters("turn.bmp");
    const struct {
        float degrees;
        float w, h;
        bool (*topLeft)(Rgb);
        bool (*topRight)(Rgb);
    } cases[] = {
        {0, 64, 48, red, green},     {90, 48, 64, blue, red},      // a quarter turn clockwise
        {-90, 48, 64, green, white}, {180, 64, 48, blue, white},   // mirrored top to bottom
        {270, 64, 48, blue, white},  {360, 64, 48, blue, white},   // both end at 180
        {-180, 64, 48, white, blue}, {-450, 64, 48, white, blue},  // a half turn
        {45, 64, 48, red, green},                                  // any other angle: upright
    };
    for (const auto& c : cases) {
        Thumbnails grid;
        grid.pos = FloatVector3d(0, -10, 0);
        ASSERT_TRUE(grid.add(file));
        grid.rotate(file, c.degrees);
        draw(grid);
        const Thumb& t = *grid.thumb(file);
        EXPECT_FLOAT_EQ(t.drawnSize.x, c.w) << c.degrees;
        EXPECT_FLOAT_EQ(t.drawnSize.y, c.h) << c.degrees;
        EXPECT_TRUE(c.topLeft(topLeftOf(t))) << c.degrees;
        EXPECT_TRUE(c.topRight(topRightOf(t))) << c.degrees;
    }
    // Rotations far beyond a turn, or none at all, end at once.
    for (float degrees : {1e30f, -1e30f, INFINITY, NAN}) {
        Thumbnails grid;
        ASSERT_TRUE(grid.add(file));
        grid.rotate(file, degrees);
        draw(grid);
        EXPECT_GT(grid.thumb(file)->drawnSize.x, 0) << degrees;
    }
}

TEST_F(ThumbnailsGl, FilesOfTheVisibleSet) {
    const std::string known = quarters("known.bmp");
    const std::string bad = folder.relative("bad.bmp");
    scripttest::writeFile(folder.absolute("bad.bmp"), "not a picture");
    Thumbnails grid;

    EXPECT_FALSE(grid.add(""));
    EXPECT_TRUE(console()->messages.empty()) << "an empty name writes nothing";
    EXPECT_FALSE(grid.add(folder.relative("nope.bmp")));
    EXPECT_EQ(scripttest::lastMessage(), "file " + folder.relative("nope.bmp") + " doesn't exist");

    // A file added twice fills two cells; its thumbnail is one.
    ASSERT_TRUE(grid.add(known));
    ASSERT_TRUE(grid.add(bad));
    ASSERT_TRUE(grid.add(known));
    EXPECT_EQ(texts(grid.getVisibleSet()), (std::vector<std::string>{known, bad, known}));
    draw(grid);
    EXPECT_EQ(texts(grid.currentlyVisible()), (std::vector<std::string>{known, bad, known}));
    EXPECT_TRUE(red(overlaygl::pixel(18 + 16, 12)));
    EXPECT_TRUE(red(overlaygl::pixel(218 + 16, 12)));
    EXPECT_FLOAT_EQ(grid.thumb(known)->topLeft.x, 218) << "the last cell it took";

    // A picture that cannot be read says so once and is not tried again.
    EXPECT_EQ(consoleLinesStartingWith("Error loading file '" + bad + "', "), 1);
    grid.rotate(bad, 90);
    draw(grid);
    EXPECT_EQ(consoleLinesStartingWith("Error loading file '" + bad + "', "), 1);

    // Kept and restored sets; a known file comes back without a file test.
    grid.storeVisibleSet();
    grid.clear();
    draw(grid);
    EXPECT_TRUE(grid.getVisibleSet().empty());
    EXPECT_TRUE(grid.currentlyVisible().empty());
    std::filesystem::remove(folder.absolute("known.bmp"));
    EXPECT_TRUE(grid.add(known));
    draw(grid);
    EXPECT_TRUE(red(overlaygl::pixel(18 + 16, 12))) << "its texture is kept";
    grid.restoreVisibleSet();
    EXPECT_EQ(texts(grid.getVisibleSet()), (std::vector<std::string>{known, bad, known}));

    // Files the grid does not hold: nothing found, nothing entered.
    grid.rotate("other.bmp", 90);
    EXPECT_EQ(grid.thumb("other.bmp"), nullptr);
    EXPECT_FALSE(grid.isThumbVisible("other.bmp"));
}

// A grid that goes, as every grid does when its level is left, takes its
// pictures' textures with it: a gallery visited again and again does not pile
// them up.
TEST_F(ThumbnailsGl, GoneGridReleasesItsTextures) {
    const std::string file = quarters("gone.bmp");
    int made = 0;
    {
        Thumbnails grid;
        ASSERT_TRUE(grid.add(file));
        draw(grid);
        made = grid.thumb(file)->glTexture;
        ASSERT_NE(made, 0);
        EXPECT_EQ(texture.images.count(made), 1u);
    }
    EXPECT_EQ(texture.images.count(made), 0u);
    EXPECT_FALSE(glIsTexture(static_cast<GLuint>(made)));
}

}  // namespace
