// Bitmap fonts with a GL context: reading ".kxf" files into glyphs, atlas and
// lists, refusing damaged files while keeping the last good build, rebuilding
// only what changed, and where print puts the glyphs in an 800 x 600 window.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "Text.hpp"
#include "conf.hpp"
#include "font_fixtures.hpp"
#include "overlay_gl_support.hpp"

namespace {

class FontGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    }
    void TearDown() override {
        for (Font& font : fonts) font.clean();
    }

    // The bytes as a file of the folder; its absolute path.
    Path file(const std::string& name, const std::string& bytes) {
        const std::string path = folder / name;
        writeFile(path, bytes);
        Path absolute;
        absolute.setAbsolute(path);
        return absolute;
    }
    Font& built(const Path& path) {
        fonts.emplace_back();
        fonts.back().file = path;
        EXPECT_TRUE(fonts.back().init());
        return fonts.back();
    }
    size_t textLogLines() { return overlaygl::logTexts("text").size(); }

    overlaygl::WindowSettings settings;
    TempFolder folder;
    std::deque<Font> fonts;
};

// The atlas's alpha bytes as GL holds them, rows packed.
std::vector<uint8_t> atlasBytes(const Font& font, int width, int height) {
    std::vector<uint8_t> bytes(static_cast<size_t>(width * height));
    glBindTexture(GL_TEXTURE_2D, font.atlasTexture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, bytes.data());
    return bytes;
}

TEST_F(FontGl, ReadsGlyphsGridAndPlane) {
    // 60 is no multiple of 4: a plane uploaded with the default row alignment
    // would come back sheared.
    for (int width : {64, 60}) {
        const kxffile::Font source = fontfixture::font(width, 128);
        Font& font = built(file("font.kxf", kxffile::encode(source)));
        ASSERT_TRUE(font.hasAtlasTexture);
        EXPECT_NE(font.listBase, 0u);
        EXPECT_EQ(font.fontType, 1);
        const float tallest = static_cast<float>(fontfixture::tallest(source));
        EXPECT_EQ(font.tallestGlyph, tallest);
        const int cellWidth = width / 8, cellHeight = 128 / 16;
        for (int c = 0; c < fontGlyphCount; ++c) {
            const FontGlyph& glyph = font.glyphs[c];
            const kxffile::Glyph& stored = source.glyphs[c];
            EXPECT_EQ(glyph.advance, stored.advance) << c;
            EXPECT_EQ(glyph.offsetX, stored.offsetX) << c;
            EXPECT_EQ(glyph.offsetY, stored.offsetY - tallest) << c;
            EXPECT_EQ(glyph.width, stored.width) << c;
            EXPECT_EQ(glyph.height, stored.height) << c;
            const int left = c % 8 * cellWidth, top = c / 8 * cellHeight;
            EXPECT_FLOAT_EQ(glyph.texCoords[0], static_cast<float>(left) / width) << c;
            EXPECT_FLOAT_EQ(glyph.texCoords[1], static_cast<float>(top) / 128) << c;
            EXPECT_FLOAT_EQ(glyph.texCoords[2], static_cast<float>(left + stored.width) / width) << c;
            EXPECT_FLOAT_EQ(glyph.texCoords[3], static_cast<float>(top + stored.height) / 128) << c;
        }
        EXPECT_TRUE(atlasBytes(font, width, 128) == source.plane) << width;
    }
}

TEST_F(FontGl, WrongMagicIsReportedAndStillLoads) {
    const kxffile::Font source = fontfixture::font(64, 128);
    Font& font = built(file("odd.kxf", kxffile::encode(source, "ABCD")));
    EXPECT_TRUE(font.hasAtlasTexture);
    EXPECT_EQ(font.tallestGlyph, fontfixture::tallest(source));
    const std::vector<std::string> main = overlaygl::logTexts("main");
    EXPECT_NE(std::find(main.begin(), main.end(), "unknown font format :ABCD"), main.end());
}

// Each damaged file fails the build; the font keeps the atlas, lists and glyphs
// of its last good build, and tries again at its next use.
TEST_F(FontGl, DamagedFilesKeepTheLastGoodBuild) {
    const kxffile::Font good = fontfixture::font(64, 128);
    const std::string goodBytes = kxffile::encode(good);
    auto withSides = [&](int width, int height) {
        kxffile::Font f = good;
        f.width = width;
        f.height = height;
        std::string bytes = kxffile::encode(f);
        return bytes;
    };
    auto withGlyph = [&](int width, int height) {
        kxffile::Font f = good;
        f.glyphs['A'].width = width;
        f.glyphs['A'].height = height;
        return kxffile::encode(f);
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"no width", withSides(0, 128)},
        {"negative height", withSides(64, -128)},
        {"sides beyond the cap", withSides(8200, 128)},
        {"sides whose product overflows 32 bits", withSides(65536, 65536)},
        {"plane one byte short", goodBytes.substr(0, goodBytes.size() - 1)},
        {"glyph table cut", goodBytes.substr(0, 1000)},
        {"magic only", goodBytes.substr(0, 4)},
        {"empty", ""},
        {"glyph wider than its cell", withGlyph(9, 3)},
        {"glyph taller than its cell", withGlyph(3, 9)},
        {"negative glyph height", withGlyph(3, -1)},
    };
    Font& font = built(file("good.kxf", goodBytes));
    const unsigned int atlas = font.atlasTexture;
    const FontGlyph kept = font.glyphs['A'];
    for (const Case& c : cases) {
        font.file = file(std::string("bad.kxf"), c.bytes);
        const size_t before = textLogLines();
        EXPECT_FALSE(font.make()) << c.what;
        EXPECT_TRUE(font.hasAtlasTexture) << c.what;
        EXPECT_EQ(font.atlasTexture, atlas) << c.what;
        EXPECT_EQ(font.glyphs['A'].offsetY, kept.offsetY) << c.what;
        EXPECT_EQ(font.glyphs['A'].texCoords[2], kept.texCoords[2]) << c.what;
        const std::vector<std::string> lines = overlaygl::logTexts("text");
        ASSERT_GT(lines.size(), before) << c.what;
        EXPECT_NE(lines.back().find("is incomplete or damaged"), std::string::npos) << c.what << ": " << lines.back();
    }
    EXPECT_TRUE(atlasBytes(font, 64, 128) == good.plane);

    font.file.setAbsolute(folder / "none.kxf");
    EXPECT_FALSE(font.make());
    EXPECT_EQ(overlaygl::logTexts("text").back(),
              "[Font::remakeFont] Error, font " + font.file.getAbsolute() + " doesn't exist");
    EXPECT_EQ(font.atlasTexture, atlas);
}

TEST_F(FontGl, MakeRebuildsOnlyWhatChanged) {
    const std::string bytes = kxffile::encode(fontfixture::font(64, 128));
    Font& font = built(file("a.kxf", bytes));
    auto fullBuilds = [&] {
        int count = 0;
        for (const std::string& line : overlaygl::logTexts("text"))
            if (line.rfind("[Font::remakeFont] remake", 0) == 0) ++count;
        return count;
    };
    const int first = fullBuilds();
    const float narrow = font.getSize("AAAA").x;

    // Spacing: the lists alone, with every advance doubled.
    font.spacing = 2;
    const float wide = font.getSize("AAAA").x;
    EXPECT_EQ(wide - narrow, 3 * font.glyphs['A'].advance);
    EXPECT_EQ(fullBuilds(), first);
    EXPECT_EQ(font.builtSpacing, 2.0f);

    // Size and file: a full build each.
    font.size = 12;
    EXPECT_TRUE(font.make());
    EXPECT_EQ(fullBuilds(), first + 1);
    EXPECT_EQ(font.builtSize, 12u);
    font.file = file("b.kxf", bytes);
    EXPECT_TRUE(font.make());
    EXPECT_EQ(fullBuilds(), first + 2);
    EXPECT_TRUE(font.make());
    EXPECT_EQ(fullBuilds(), first + 2);
    // The lists of a full build use the current spacing.
    EXPECT_EQ(font.getSize("AAAA").x, wide);
}

// Draws with a font of solid glyphs and finds the ink.
class FontPrintGl : public FontGl {
protected:
    void SetUp() override {
        FontGl::SetUp();
        if (IsSkipped()) return;
        font = &built(file("solid.kxf", kxffile::encode(fontfixture::font(64, 128, true))));
    }
    void printed(float x, float y, const String& s, float leading = 1) {
        glViewport(0, 0, overlaygl::windowWidth, overlaygl::windowHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glColor4f(1, 1, 1, 1);
        font->leading = leading;
        font->print(x, y, 0, s);
    }
    static bool lit(overlaygl::Rgb p) { return p.r > 128; }
    // The number of lit pixels in the image of code c drawn with its pen at
    // (penX, penY) (window pixels, y up), and the number lit in the two-pixel
    // frame around it.
    std::pair<int, int> inkAt(char c, float penX, float penY) {
        const FontGlyph& g = font->glyphs[static_cast<unsigned char>(c)];
        const int left = static_cast<int>(penX + g.offsetX), top = static_cast<int>(-(penY + g.offsetY));
        const int inside = overlaygl::countPixels(left, top, left + g.width - 1, top + g.height - 1, lit);
        const int around = overlaygl::countPixels(left - 2, top - 2, left + g.width + 1, top + g.height + 1, lit);
        return {inside, around - inside};
    }
    Font* font = nullptr;
};

TEST_F(FontPrintGl, GlyphsHangBelowThePenAtWholePixels) {
    const FontGlyph& a = font->glyphs['A'];
    const int area = a.width * a.height;
    // A fractional drawing point is truncated.
    printed(100.7f, -50.6f, "A");
    EXPECT_EQ(inkAt('A', 100, -50), std::make_pair(area, 0));
    // A blank first line puts the text one line lower, a tab four spaces on.
    printed(100, -50, "\n\tA", 2);
    EXPECT_EQ(inkAt('A', 100 + 4 * font->glyphs[' '].advance, -50 - 2 * font->tallestGlyph), std::make_pair(area, 0));
    // Bytes without a glyph draw nothing and take no room.
    printed(100, -50,
            "\xe9"
            "A");
    EXPECT_EQ(inkAt('A', 100, -50), std::make_pair(area, 0));
}

TEST_F(FontPrintGl, TextTableDrawsWithItsFonts) {
    Text table;
    const int index = table.addFont(font->file);
    ASSERT_EQ(index, 0);
    Font& added = *table.fonts[0];
    printed(0, 0, "");
    // A rescale applies to this one draw only.
    table.draw2dRescale(0, 100, -50, 0, "A", FloatVector2d(2, 2));
    const FontGlyph& a = added.glyphs['A'];
    EXPECT_EQ(overlaygl::countPixels(0, 0, 799, 599, lit), 4 * a.width * a.height);
    EXPECT_EQ(added.rescale.x, 1);
    printed(0, 0, "");
    table.draw2d(7, 100, -50, "A");  // no such font
    EXPECT_EQ(overlaygl::countPixels(0, 0, 799, 599, lit), 0);
    // The text ends at its first zero byte.
    table.draw2d(100, -50, String("A\0A", 3));
    EXPECT_EQ(overlaygl::countPixels(0, 0, 799, 599, lit), a.width * a.height);
    EXPECT_EQ(table.leading(-1), static_cast<int>(added.tallestGlyph));
}

}  // namespace
