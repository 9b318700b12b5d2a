// Textures on a real driver (Mesa under Xvfb): padded textures and their used
// area, the memory counter, the refusals of file textures, level texture
// images with their cube-map faces and the shrinking texture level, and the
// blank textures.

#include <gtest/gtest.h>
#include "gl.hpp"

#include <string>
#include <vector>

#include "FileIo.hpp"
#include "Log.hpp"
#include "conf_test_support.hpp"
#include "hardware.hpp"
#include "image_test_support.hpp"
#include "jpeg_fixture.hpp"
#include "leaks.hpp"
#include "overlay_gl_support.hpp"
#include "texture.hpp"

namespace {

// Fixture for tests that share one global texture table, memory counter and log. These outlive a
// single test, so the tests compare with a count taken beforehand instead of expecting absolute
// totals. The slow-hardware flag is global too, and is put back after each test.
class TextureGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
        savedSlow = hardware.compatibility.slowTextureLevel;
    }
    void TearDown() override { hardware.compatibility.slowTextureLevel = savedSlow; }

    // An RGB image of the given sizes as a file in the scratch folder.
    Path imageFile(const std::string& name, int width, int height) {
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3, 90);
        Path path;
        path.setAbsolute(String(folder / name));
        EXPECT_TRUE(saveImage(path, imagetest::record(pixels, width, height, 3)));
        return path;
    }

    // Reads mipmap level 0 of whatever texture is bound at the moment, so it must follow directly
    // on the load being checked, which leaves its texture bound. A cube map is asked for by face,
    // not by the cube target. GL writes nothing on an error, so a refused query shows as -1.
    static GLint levelParameter(GLenum target, GLenum parameter) {
        GLint value = -1;
        glGetTexLevelParameteriv(target, 0, parameter, &value);
        return value;
    }

    CurrentConf settings;
    TempFolder folder;
    // gtest runs TearDown even after a skip in SetUp, which returns before the flag is saved; the
    // initial value is what gets written back then.
    bool savedSlow = false;
};

// Each side grows to a power of two, and the used part is recorded as the fraction of the padded
// side less one: 100 of 128 gives 0.78125 - 1 = -0.21875, and 60 of 64 gives -0.0625. A side that
// already fits gives 0. The 5 pixel side goes to 16, not to 8, so the next power of two is not
// enough for very small pictures.
TEST_F(TextureGl, NoMipPadsToPowerOfTwoSidesAndRecordsTheUsedArea) {
    struct Case {
        int width, height, paddedWidth, paddedHeight;
        float u, v;
    } cases[] = {
        {100, 60, 128, 64, -0.21875f, -0.0625f},
        {64, 64, 64, 64, 0, 0},
        {5, 20, 16, 32, 5.0f / 16 - 1, 20.0f / 32 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const Path path = imageFile("p" + std::to_string(c.width) + ".tga", c.width, c.height);
        const double before = hardware.textureMemoryUsed;
        // The count of pixel arrays must be back at this value after the load: the array read from
        // the file is released once GL has its copy, which is also why the record below holds no
        // data.
        const int arrays = leaks[LeakSite::imageDataData];
        const int name = texture.loadNoMip(path);
        ASSERT_GT(name, 0);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(bound, name);
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_WIDTH), c.paddedWidth);
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_HEIGHT), c.paddedHeight);
        // The counter takes the picture's own size, not the padded one: 100 x 60 adds 18000 bytes,
        // although the texture has 128 x 64 texels.
        EXPECT_EQ(hardware.textureMemoryUsed - before, 3.0 * c.width * c.height);
        EXPECT_EQ(leaks[LeakSite::imageDataData], arrays);
        const ImageData record = texture.info(name);
        EXPECT_FALSE(record.data);
        EXPECT_EQ(record.width, c.width);
        EXPECT_EQ(record.height, c.height);
        // Corner order is (0, v), (u, v), (0, 0), (u, 0), so the first two corners share v and the
        // odd ones share u.
        EXPECT_FLOAT_EQ(record.texCoords[0].x, 0);
        EXPECT_FLOAT_EQ(record.texCoords[0].y, c.v);
        EXPECT_FLOAT_EQ(record.texCoords[1].x, c.u);
        EXPECT_FLOAT_EQ(record.texCoords[1].y, c.v);
        EXPECT_FLOAT_EQ(record.texCoords[2].x, 0);
        EXPECT_FLOAT_EQ(record.texCoords[2].y, 0);
        EXPECT_FLOAT_EQ(record.texCoords[3].x, c.u);
        EXPECT_FLOAT_EQ(record.texCoords[3].y, 0);
    }
}

TEST_F(TextureGl, FileTexturesRefuseShortNamesAndOtherExtensions) {
    const Path bmpFile = imageFile("a.bmp", 8, 8);
    const int name = texture.load(bmpFile);
    ASSERT_GT(name, 0);
    EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_WIDTH), 8);
    EXPECT_TRUE(texture.info(name).loaded);

    // Taken after the one good load, so that the refusals below can be shown to add no record.
    const size_t kept = texture.images.size();
    Path shortName;
    shortName.setAbsolute(String(folder / ".bmp"));
    EXPECT_EQ(texture.load(shortName), -1);
    EXPECT_EQ(texture.loadNoMip(Path("")), -1);
    EXPECT_EQ(texture.images.size(), kept);

    Path capitals;
    capitals.setAbsolute(String(folder / "stone.JPG"));
    EXPECT_EQ(texture.load(capitals), -1);
    // Name -1 reads back the reason of the latest refusal, so each check has to come before the
    // next load. No stone.JPG was written, yet the message is about the type: the extension is
    // judged before the file is looked for. It is also compared with case. The two loaders quote
    // different lengths, four characters here and three for loadNoMip.
    EXPECT_EQ(texture.info(-1).error, "unknown file type '.JPG'");
    EXPECT_EQ(texture.loadNoMip(capitals), -1);
    EXPECT_EQ(texture.info(-1).error, "unknown file type 'JPG'");
    Path jpeg;
    jpeg.setAbsolute(String(folder / "stone.jpeg"));
    EXPECT_EQ(texture.load(jpeg), -1);
    EXPECT_EQ(texture.info(-1).error, "unknown file type 'jpeg'");
    EXPECT_EQ(texture.loadHeader(jpeg).error, "unknown file type 'jpeg'");
    EXPECT_EQ(texture.loadHeader(bmpFile).width, 8);

    Path missing;
    missing.setAbsolute(String(folder / "missing.tga"));
    EXPECT_EQ(texture.load(missing), -1);
    EXPECT_EQ(texture.info(-1).error, "File doesn't exist");

    // A name never made reads as an empty record; looking it up adds none.
    EXPECT_EQ(texture.info(987654).width, 0);
    EXPECT_EQ(texture.images.count(987654), 0u);
}

TEST_F(TextureGl, GreyJpegBecomesAnRgbTexture) {
    std::vector<unsigned char> grey(20 * 10, 150);
    // One channel goes in; the checks below expect three bytes per pixel in the record, the
    // counter and the texture.
    writeFile(folder / "grey.jpg", encodeJpeg(grey, 20, 10, 1));
    Path path;
    path.setAbsolute(String(folder / "grey.jpg"));
    const double before = hardware.textureMemoryUsed;
    const int name = texture.loadNoMip(path);
    ASSERT_GT(name, 0);
    EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_WIDTH), 32);
    EXPECT_EQ(hardware.textureMemoryUsed - before, 3.0 * 20 * 10);
    EXPECT_EQ(texture.info(name).bytesPerPixel, 3u);
    std::vector<unsigned char> texels(32 * 16 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    // JPEG is lossy, so the grey may come back a few steps off.
    EXPECT_NEAR(texels[0], 150, 3);
    EXPECT_NEAR(texels[2], 150, 3);
    // Column 31 of row 15 is the last texel of the 32 x 16 texture, outside the 20 x 10 picture.
    EXPECT_EQ(texels[(15 * 32 + 31) * 3], 0);  // the padding
}

// A level texture image of 4 x 4 RGB pixels; the caller keeps the pixels.
TextureImage levelImage(std::vector<unsigned char>& pixels, int side, unsigned int flags) {
    pixels.assign(static_cast<size_t>(side) * side * 3, 200);
    TextureImage image;
    image.width = image.height = side;
    image.bytesPerPixel = 3;
    // The image only points into the caller's vector, which must outlive it and must not be
    // resized while the image is in use.
    image.data = PixelArray::borrow(pixels.data(), pixels.size());
    image.flags = flags;
    image.name = "level image";
    return image;
}

// Where two face bits are set, the winner is not simply the lower one: 1 beats 2 in the value 3,
// but 8 beats 4 in 12, and 16 beats 32 in 48. Bit 64 beside 32 changes nothing. The order in which
// the loader tests the bits therefore matters.
TEST_F(TextureGl, LevelImagesGoToTheFirstCubeFaceTheirFlagsName) {
    const struct {
        unsigned int flags;
        GLenum face;
    } cases[] = {
        {3, GL_TEXTURE_CUBE_MAP_POSITIVE_Z},  {2, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z},
        {12, GL_TEXTURE_CUBE_MAP_POSITIVE_X}, {4, GL_TEXTURE_CUBE_MAP_NEGATIVE_X},
        {48, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y}, {32 | 64, GL_TEXTURE_CUBE_MAP_POSITIVE_Y},
    };
    const GLenum faces[] = {GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_X,
                            GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
                            GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        std::vector<unsigned char> pixels;
        TextureImage image = levelImage(pixels, 4, c.flags);
        ASSERT_TRUE(texture.load(&image));
        ASSERT_TRUE(image.glNameSet());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // Each image starts without a name and gets a new cube map, so the five faces that were
        // not uploaded have width 0.
        for (GLenum face : faces) EXPECT_EQ(levelParameter(face, GL_TEXTURE_WIDTH), face == c.face ? 4 : 0) << face;
    }

    // The six faces of one material share a name.
    GLuint shared = 0;
    for (unsigned int bit = 1; bit <= 32; bit <<= 1) {
        std::vector<unsigned char> pixels;
        TextureImage image = levelImage(pixels, 8, bit);
        // The first pass leaves the name to the loader; later passes hand it on before loading, so
        // that their faces join the same cube map. Without this each face would end up in a
        // texture of its own.
        if (shared) image.glName(shared);
        ASSERT_TRUE(texture.load(&image));
        shared = image.glName();
    }
    for (GLenum face : faces) EXPECT_EQ(levelParameter(face, GL_TEXTURE_WIDTH), 8);

    std::vector<unsigned char> pixels;
    TextureImage flat = levelImage(pixels, 4, 0);
    ASSERT_TRUE(texture.load(&flat));
    EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_WIDTH), 4);
    EXPECT_EQ(flat.appliedLevel, 0);
}

TEST_F(TextureGl, SlowHardwareShrinksLevelImagesByTheTextureLevel) {
    conf->textureLevel = 2;
    hardware.compatibility.slowTextureLevel = true;
    std::vector<unsigned char> pixels;
    TextureImage image = levelImage(pixels, 256, 0);
    const double before = hardware.textureMemoryUsed;
    ASSERT_TRUE(texture.load(&image));
    // Level 2 halves the side twice, 256 to 128 to 64.
    EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_WIDTH), 64);
    EXPECT_EQ(image.appliedLevel, 2);
    // The counter still takes the full picture, 196608 bytes, not the 12288 of the reduced upload.
    EXPECT_EQ(hardware.textureMemoryUsed - before, 256.0 * 256 * 3);

    // Fast hardware uploads the whole picture; the level goes on as a base level.
    hardware.compatibility.slowTextureLevel = false;
    ASSERT_TRUE(texture.load(&image));
    EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_WIDTH), 256);
    EXPECT_EQ(image.appliedLevel, 0);
}

TEST_F(TextureGl, LevelImagesWithoutUsablePixelsAreNotUploaded) {
    std::vector<unsigned char> pixels;
    TextureImage image = levelImage(pixels, 4, 0);
    // Two bytes per pixel is refused before a GL name is made, so the image stays unnamed.
    image.bytesPerPixel = 2;
    EXPECT_FALSE(texture.load(&image));
    EXPECT_FALSE(image.glNameSet());
    const std::vector<std::string> main = overlaygl::logTexts("main");
    ASSERT_FALSE(main.empty());
    EXPECT_EQ(main.back(), "bad bytesPP '2' on texture.");

    // Pixels released after an earlier upload are never read again, nor an
    // array shorter than the image's sizes.
    TextureImage released = levelImage(pixels, 4, 0);
    released.releasePixels();
    EXPECT_FALSE(texture.load(&released));
    TextureImage shortArray = levelImage(pixels, 4, 0);
    // Five rows of 4 RGB pixels need 60 bytes, and the array holds 48.
    shortArray.height = 5;
    EXPECT_FALSE(texture.load(&shortArray));
}

TEST_F(TextureGl, BlankTextures) {
    const size_t kept = texture.images.size();
    const int target = EmptyTexture(512, 256);
    ASSERT_GT(target, 0);
    EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_WIDTH), 512);
    EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_HEIGHT), 256);
    // Filled with ones, so that the zeros found afterwards must have come from GL.
    std::vector<unsigned char> texels(512 * 256 * 4, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ(texels, std::vector<unsigned char>(texels.size(), 0));
    // The form without a name returns a texture but leaves no record in the table.
    EXPECT_EQ(texture.images.size(), kept);

    // The named form keeps its own depth in the record; the texture is RGBA.
    const size_t listed = loadedImages.size();
    const int named = EmptyTexture("blank", 64, 32, 3);
    ASSERT_GT(named, 0);
    // The driver chooses the bits per channel, so only their presence is checked. Alpha is there
    // although a depth of 3 was asked for.
    EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_RED_SIZE) > 0, true);
    EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_ALPHA_SIZE) > 0, true);
    ASSERT_EQ(loadedImages.size(), listed + 1);
    const ImageData& record = loadedImages.back();
    EXPECT_EQ(record.name, "blank");
    EXPECT_EQ(record.bytesPerPixel, 3u);
    EXPECT_EQ(record.width, 64);
    EXPECT_EQ(record.height, 32);
    EXPECT_FALSE(record.loaded);
    EXPECT_EQ(imagetest::pixelsOf(record), std::vector<unsigned char>(64 * 32 * 3, 0));

    // Sides and depths no image can have make nothing.
    EXPECT_EQ(EmptyTexture("bad", 0, 32, 3), -1);
    // This width is the largest 32-bit unsigned value, which would read as -1 in a signed int.
    EXPECT_EQ(EmptyTexture("bad", 4294967295u, 32, 4), -1);
    EXPECT_EQ(EmptyTexture("bad", 4, 4, 2), -1);
    EXPECT_EQ(loadedImages.size(), listed + 1);
}

}  // namespace
