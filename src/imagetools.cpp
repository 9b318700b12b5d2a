/*
 * Reads pixels back from the window, and builds on that to make thumbnails by drawing a texture
 * and saving what was drawn. A second conversion works in memory alone, joining a fixed colour
 * with an image's first channel as alpha. Both conversions end in saveImageFromScript and return
 * its result, while writeImageData dumps raw bytes by itself. The drawing and reading need a
 * current OpenGL context.
 */
#include "imagetools.hpp"

#include <cstdio>
#include <vector>

#include "FileIo_script.hpp"
#include "Filters.hpp"
#include "ScriptConsole.hpp"
#include "conf.hpp"
#include "gl.hpp"
#include "shader.hpp"
#include "texture.hpp"

ImageData readFramebuffer(int width, int height) {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    // Widening before multiplying keeps a large width x height x 3 from overflowing int.
    size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    ImageData image = imageRecord(newPixels(size), width, height, 3);
    if (!image.data || size == 0) return image;

    // Rows follow each other directly, whatever the width.
    GLint alignment = 4;
    // With an alignment of 4, a row of 5 pixels would take 16 bytes instead of 15 and the read
    // would run past the buffer. The previous setting is put back afterwards for other readers.
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, image.data.get());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    return image;
}

ImageTools& imageTools() {
    static ImageTools tools;
    return tools;
}

bool ImageTools::thumbnail(Path source, String target, int size) {
    console()->write("start thumbnail");
    const int name = texture.load(source);
    const ImageData record = texture.info(name);
    // A source that made no texture has no size to scale.
    if (name < 0 || record.width < 1 || record.height < 1 || size < 1) return false;
    const float windowWidth = static_cast<float>(conf->currentWidth);
    const float windowHeight = static_cast<float>(conf->currentHeight);
    const float w = static_cast<float>(record.width), h = static_cast<float>(record.height);
    float thumbWidth, thumbHeight;
    // The longer side becomes size and the other keeps the proportion: 400 x 200 with size 100
    // gives 100 x 50. A square source takes the second branch, with the same result.
    if (w > h) {
        thumbWidth = static_cast<float>(size);
        thumbHeight = h / w * static_cast<float>(size);
    } else {
        thumbWidth = w / h * static_cast<float>(size);
        thumbHeight = static_cast<float>(size);
    }
    // The thumbnail is drawn into the window and read back from it: a larger
    // one would read what the window does not hold.
    if (thumbWidth > windowWidth || thumbHeight > windowHeight) {
        console()->write("thumbnail error: size " + String(size) + " is larger than the window");
        return false;
    }

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    shader.reset();
    glViewport(0, 0, conf->currentWidth, conf->currentHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is 0 and top is -1, so y = 0 is the window's lower edge and negative y goes up. A
    // thumbnail 50 high in a window of 200 reaches y = -0.25, a quarter of the way up, and starts
    // at the corner where glReadPixels starts.
    glOrtho(0, 1, 0, -1, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    // The quad's corners turn clockwise on the screen: with culling left on
    // by the frame it would not be drawn at all.
    glDisable(GL_CULL_FACE);
    // Texturing left on in the higher units would mix into the quad. Unit 0 must be made active
    // again after the loop, since the enable and bind below act on the active unit.
    for (int unit = 1; unit <= 8; ++unit) {
        glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        glDisable(GL_TEXTURE_2D);
    }
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(name));

    // White leaves the texture's colours unchanged where the texture is multiplied by the current
    // colour.
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(0, -thumbHeight / windowHeight, 0);
    glTexCoord2f(1, 0);
    glVertex3f(thumbWidth / windowWidth, -thumbHeight / windowHeight, 0);
    // The t coordinate runs down to -1, outside 0 to 1, so the picture relies on the texture
    // repeating.
    glTexCoord2f(1, -1);
    glVertex3f(thumbWidth / windowWidth, 0, 0);
    glTexCoord2f(0, -1);
    glVertex3f(0, 0, 0);
    glEnd();
    console()->write("thumbnail draw done");

    // Fractions are cut off here: a 300 x 200 source with size 100 is drawn 66.67 high but read as
    // 66 rows.
    ImageData thumb = readFramebuffer(static_cast<int>(thumbWidth), static_cast<int>(thumbHeight));
    const bool saved = saveImageFromScript(target, thumb);
    if (saved) console()->write("thumbnail save done");
    return saved;
}

bool ImageTools::bmpAlphaToTga(FloatVector3d colour, String source, String target) {
    ImageData grey = loadImage(Path(source));
    if (!grey.loaded) {
        console()->write("error reading file " + source);
        return false;
    }
    if (grey.bytesPerPixel != 3) {
        console()->write("bad bit depth " + source);
        return false;
    }
    const size_t pixels = static_cast<size_t>(grey.width) * static_cast<size_t>(grey.height);
    // The loop below reads 3 bytes for each pixel of the stated size, so a shorter buffer is
    // turned away first.
    if (grey.data.size() < pixels * 3) return false;
    std::vector<unsigned char> rgba(pixels * 4);
    // Each component x 255, truncated, its low byte: no clamping.
    const unsigned char red = lowByteOf(colour.x * 255), green = lowByteOf(colour.y * 255),
                        blue = lowByteOf(colour.z * 255);
    // A component of 0.5 gives 127, while 1.01 gives 257, whose low byte is 1: values above 1 wrap
    // round to dark.
    for (size_t i = 0; i < pixels; ++i) {
        rgba[4 * i] = red;
        rgba[4 * i + 1] = green;
        rgba[4 * i + 2] = blue;
        rgba[4 * i + 3] = grey.data[3 * i];
    }
    // The record is built on rgba's own memory, so the vector has to live until the save returns.
    return saveImageFromScript(target,
                               imageRecord(PixelArray::borrow(rgba.data(), rgba.size()), grey.width, grey.height, 4));
}

bool ImageTools::bmpColorAlphaToTga(String colour, String source, String target) { return false; }

void writeImageData(ImageData& image, String file) {
    // Opening with "wb" empties an existing file before the image is checked, so an image that
    // fails the checks below leaves a file of zero bytes.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return;
    const long bytes = static_cast<long>(image.height) * image.width * static_cast<long>(image.bytesPerPixel);
    // The byte count must fit both the recorded dataSize and the real array, so the write stays
    // inside the pixels held.
    if (image.holdsPixels() && bytes > 0 && bytes <= image.dataSize && static_cast<size_t>(bytes) <= image.data.size())
        std::fwrite(image.data.get(), 1, static_cast<size_t>(bytes), out);
    std::fclose(out);
}
