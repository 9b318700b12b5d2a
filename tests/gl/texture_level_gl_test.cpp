// The texture level on a real driver: a change sets the base mipmap level of
// every texture and lightmap image of every loaded level once, or, on
// hardware marked slow, uploads the images again at the smaller size.

#include <gtest/gtest.h>
#include "gl.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "conf_test_support.hpp"
#include "hardware.hpp"
#include "image_test_support.hpp"
#include "level.hpp"
#include "levelTextureLevel.hpp"
#include "overlay_gl_support.hpp"
#include "texture.hpp"

namespace {

class TextureLevelGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
        savedLoaded = loadedLevels;
        savedSlow = hardware.compatibility.slowTextureLevel;
        loadedLevels.clear();
        for (Level& level : levels) loadedLevels.pushBack(&level);
    }
    void TearDown() override {
        loadedLevels = savedLoaded;
        hardware.compatibility.slowTextureLevel = savedSlow;
    }

    // An uploaded 64 x 64 image that keeps its pixels.
    TextureImage uploaded(unsigned int flags = 0) {
        pixels.emplace_back(64 * 64 * 3, 77);
        TextureImage image;
        image.width = image.height = 64;
        image.bytesPerPixel = 3;
        image.data = PixelArray::borrow(pixels.back().data(), pixels.back().size());
        image.flags = flags;
        EXPECT_TRUE(texture.load(&image));
        return image;
    }

    static GLint baseLevel(const TextureImage& image) {
        const GLenum target = image.flags ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        glBindTexture(target, image.glName());
        GLint value = -1;
        glGetTexParameteriv(target, GL_TEXTURE_BASE_LEVEL, &value);
        return value;
    }

    static long setLines() {
        const std::vector<std::string> lines = overlaygl::logTexts("renderer");
        return std::count(lines.begin(), lines.end(), "SET TEXTURE LEVEL2");
    }

    CurrentConf settings;
    Level levels[2];
    std::vector<std::vector<unsigned char>> pixels;
    Array<Level*> savedLoaded;
    bool savedSlow = false;
};

TEST_F(TextureLevelGl, AChangeSetsTheBaseLevelOfEveryLevelImageOnce) {
    hardware.compatibility.slowTextureLevel = false;
    levels[0].textures.pushBack(uploaded());
    levels[0].textures.pushBack(uploaded(TextureImage::facePositiveX));
    levels[0].textures.pushBack(uploaded());  // past the count: not one of the level's images
    levels[0].textureCount = 2;
    levels[1].lightmaps.pushBack(uploaded());
    levels[1].lightmapCount = 1;

    const long before = setLines();
    conf->textureLevel = 2;
    updateTextureLevel();
    EXPECT_EQ(baseLevel(levels[0].textures[0]), 2);
    EXPECT_EQ(baseLevel(levels[0].textures[1]), 2);
    EXPECT_EQ(baseLevel(levels[0].textures[2]), 0);
    EXPECT_EQ(baseLevel(levels[1].lightmaps[0]), 2);
    EXPECT_EQ(setLines(), before + 1);
    // Nothing more in the frames after.
    updateTextureLevel();
    updateTextureLevel();
    EXPECT_EQ(setLines(), before + 1);
    EXPECT_FALSE(conf->textureLevelChanged());
}

TEST_F(TextureLevelGl, SlowHardwareUploadsAgainAtTheSmallerSize) {
    hardware.compatibility.slowTextureLevel = true;
    levels[0].textures.pushBack(uploaded());
    levels[0].textureCount = 1;
    TextureImage& image = levels[0].textures[0];
    const auto width = [&] {
        glBindTexture(GL_TEXTURE_2D, image.glName());
        GLint value = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &value);
        return value;
    };
    conf->textureLevel = 2;
    updateTextureLevel();
    EXPECT_EQ(width(), 16);
    EXPECT_EQ(image.appliedLevel, 2);
    conf->textureLevel = 0;
    updateTextureLevel();
    EXPECT_EQ(width(), 64);
    EXPECT_EQ(image.appliedLevel, 0);
}

// A texture the level loader made a normal map of its file is the map again
// when slow hardware uploads it anew from the file.
TEST_F(TextureLevelGl, SlowHardwareUploadsANormalMapAgainAsTheMap) {
    hardware.compatibility.slowTextureLevel = true;
    TempFolder folder;
    const std::string file = folder / "height.bmp";
    std::vector<unsigned char> flat(16 * 16 * 3, 90);
    ASSERT_TRUE(
        saveImage(imagetest::absolute(file), imageRecord(PixelArray::borrow(flat.data(), flat.size()), 16, 16, 3)));
    TextureImage image;
    image.external = true;
    image.absolutePath = String(file);
    image.width = image.height = 16;
    image.bytesPerPixel = 3;
    image.flags = TextureImage::normalMap;
    levels[0].textures.pushBack(image);
    levels[0].textureCount = 1;
    conf->textureLevel = 1;
    updateTextureLevel();
    glBindTexture(GL_TEXTURE_2D, levels[0].textures[0].glName());
    std::vector<unsigned char> texels(8 * 8 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    // A flat height map: the normal points straight out of the picture.
    EXPECT_EQ(std::vector<unsigned char>(texels.begin(), texels.begin() + 3),
              (std::vector<unsigned char>{127, 127, 255}));
}

}  // namespace
