/*
 * Turns image records and level texture images into OpenGL textures. The file loaders pick a codec
 * by extension, read the file and hand the record to uploadMipmapped or uploadPadded; both check
 * it with uploadable, make a name, send the pixels and finish in keepUploaded, which stores the
 * record in images. Refusals go through failed, whose record loadTextureOrSay prints. Level
 * texture images take a path of their own, which writes the name and applied level into the image
 * and leaves images alone.
 */
#include "texture.hpp"

#include <cmath>
#include <new>
#include <vector>

#include "FileIo_script.hpp"
#include "Log.hpp"
#include "ScriptConsole.hpp"
#include "conf.hpp"
#include "gl.hpp"
#include "hardware.hpp"
#include "leaks.hpp"
#include "textureLevel.hpp"

Texture texture;

namespace {

// Rows of packed pixels, read and written (gluScaleImage does both): a
// 24-bit row need not be a multiple of 4 bytes.
class PackedRows {
public:
    // Saves the current alignments before changing them, so that a scope holding this object
    // leaves both as it found them. With an alignment of 4, a 5 pixel RGB row of 15 bytes would be
    // read as 16 and the following rows would start too late.
    PackedRows() {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedUnpack);
        glGetIntegerv(GL_PACK_ALIGNMENT, &savedPack);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
    }
    ~PackedRows() {
        glPixelStorei(GL_UNPACK_ALIGNMENT, savedUnpack);
        glPixelStorei(GL_PACK_ALIGNMENT, savedPack);
    }

private:
    GLint savedUnpack = 4;
    GLint savedPack = 4;
};

// Leaves the new texture bound, and the uploads that follow rely on that, since they name only the
// target. A caller that uploads a single level must pass a filter without mipmaps: with a mipmap
// filter OpenGL treats a texture lacking its smaller levels as incomplete.
GLuint newTexture(GLenum target, GLint minifying) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(target, name);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minifying);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return name;
}

// A read record as the upload takes it: grey expanded to RGB, pixels that
// cover its sizes.
bool uploadable(ImageData& image) {
    if (!image.loaded || !image.data || !expandGrey(image)) return false;
    // Computed after expandGrey, because expanding grey changes the depth. A negative side wraps
    // to a huge number here and a zero side needs no bytes at all, so the signs are tested before
    // the sizes are compared.
    const size_t needed = static_cast<size_t>(image.width) * image.height * (image.bitsPerPixel == 24 ? 3 : 4);
    return image.width > 0 && image.height > 0 && image.dataSize >= 0 &&
           static_cast<size_t>(image.dataSize) >= needed && image.data.size() >= needed;
}

// The cube-map face a level texture image goes to, first match in this
// order; GL_TEXTURE_2D without a face bit.
GLenum faceTarget(unsigned int flags) {
    const struct {
        unsigned int bit;
        GLenum target;
    } faces[] = {
        {TextureImage::facePositiveZ, GL_TEXTURE_CUBE_MAP_POSITIVE_Z},
        {TextureImage::faceNegativeZ, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z},
        {TextureImage::facePositiveX, GL_TEXTURE_CUBE_MAP_POSITIVE_X},
        {TextureImage::faceNegativeX, GL_TEXTURE_CUBE_MAP_NEGATIVE_X},
        {TextureImage::faceNegativeY, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y},
        {TextureImage::facePositiveY, GL_TEXTURE_CUBE_MAP_POSITIVE_Y},
    };
    for (const auto& face : faces)
        if (flags & face.bit) return face.target;
    return GL_TEXTURE_2D;
}

}  // namespace

int Texture::failed(const ImageData& image) {
    images[-1] = image;
    return -1;
}

int Texture::load(Path file) {
    const String fileName = file.getFilename();
    if (!file.set() || fileName.size() <= 4) return -1;
    FileLoader* codec = imageCodec(file.getExtension(), ImageUse::texture);
    if (!codec) {
        ImageData refused;
        // The length test above keeps the start of this substring positive: "map.psd" has 7
        // characters, so the text from index 3, ".psd", is reported.
        refused.error = "unknown file type '" + fileName.substr(static_cast<int>(fileName.size()) - 4) + "'";
        return failed(refused);
    }
    return uploadMipmapped(readWithinMemory([&] { return codec->load(file); }));
}

int Texture::loadNoMip(Path file) {
    if (!file.set() || file.getFilename().size() <= 4) return -1;
    FileLoader* codec = imageCodec(file.getExtension(), ImageUse::texture);
    if (!codec) {
        ImageData refused;
        refused.error = "unknown file type '" + file.getExtension() + "'";
        return failed(refused);
    }
    return uploadPadded(readWithinMemory([&] { return codec->load(file); }));
}

// A refusal comes back in the returned record alone; unlike load, this leaves the entry under -1
// as it was.
ImageData Texture::loadHeader(Path file) {
    const String extension = file.getExtension();
    if (FileLoader* codec = imageCodec(extension, ImageUse::texture))
        return readWithinMemory([&] { return codec->loadHeader(file); });
    ImageData refused;
    refused.error = "unknown file type '" + extension + "'";
    return refused;
}

int Texture::keepUploaded(ImageData& image, unsigned int name) {
    const int components = image.bitsPerPixel == 24 ? 3 : 4;
    // Counts the image's own sides, not the padded ones: 300 x 200 at 24 bits adds 180000 even
    // when the texture is 512 x 256. The first factor is a double, so the product cannot overflow
    // an int.
    hardware.textureMemoryUsed += static_cast<double>(components) * image.width * image.height;
    image.data.release();
    images[static_cast<int>(name)] = image;
    return static_cast<int>(name);
}

int Texture::uploadMipmapped(ImageData image) {
    if (!uploadable(image)) {
        image.data.release();
        return failed(image);
    }
    for (FloatVector2d& corner : image.texCoords) corner = FloatVector2d(0, 0);
    const GLuint name = newTexture(GL_TEXTURE_2D, GL_LINEAR_MIPMAP_LINEAR);
    const int components = image.bitsPerPixel == 24 ? 3 : 4;
    {
        PackedRows packed;
        gluBuild2DMipmaps(GL_TEXTURE_2D, components, image.width, image.height, components == 3 ? GL_RGB : GL_RGBA,
                          GL_UNSIGNED_BYTE, image.data.get());
    }
    return keepUploaded(image, name);
}

int Texture::uploadPadded(ImageData image) {
    if (!uploadable(image)) {
        image.data.release();
        return failed(image);
    }
    for (FloatVector2d& corner : image.texCoords) corner = FloatVector2d(0, 0);
    const GLuint name = newTexture(GL_TEXTURE_2D, GL_LINEAR);
    // Sides above 4096 have no padded size: such an image is uploaded at its
    // own sides and its used area is the whole texture.
    int paddedWidth = targetPowerOf2(image.width), paddedHeight = targetPowerOf2(image.height);
    if (paddedWidth == 0 || paddedHeight == 0) {
        paddedWidth = image.width;
        paddedHeight = image.height;
    }
    // pad returns nothing, so the array's address tells whether it worked: the new array is
    // allocated while the old one still exists, so the two addresses differ.
    const unsigned char* unpadded = image.data.get();
    pad(&image);
    // An unchanged array is a failure only when padding was due. A 256 x 128 image rightly keeps
    // its array; a 300 x 200 image that kept it would make glTexImage2D read 512 x 256 pixels from
    // a smaller array.
    if (image.data.get() == unpadded && (paddedWidth != image.width || paddedHeight != image.height)) {
        image.data.release();
        image.loaded = false;
        return failed(image);
    }
    // A width of 300 in 512 gives u = 300/512 - 1, about -0.414, so 1 + u is the used share of the
    // texture. A side that needed no padding gives 0, like the corners in uploadMipmapped.
    const float u = static_cast<float>(image.width) / static_cast<float>(paddedWidth) - 1;
    const float v = static_cast<float>(image.height) / static_cast<float>(paddedHeight) - 1;
    image.texCoords[0] = FloatVector2d(0, v);
    image.texCoords[1] = FloatVector2d(u, v);
    image.texCoords[2] = FloatVector2d(0, 0);
    image.texCoords[3] = FloatVector2d(u, 0);
    const int components = image.bitsPerPixel == 24 ? 3 : 4;
    const GLenum format = components == 3 ? GL_RGB : GL_RGBA;
    {
        PackedRows packed;
        glTexImage2D(GL_TEXTURE_2D, 0, format, paddedWidth, paddedHeight, 0, format, GL_UNSIGNED_BYTE,
                     image.data.get());
    }
    return keepUploaded(image, name);
}

bool Texture::load(TextureImage* image) {
    const int components = image->bytesPerPixel;
    if (components != 3 && components != 4) {
        logs()[logMain].write("bad bytesPP '" + String(components) + "' on texture.");
        return false;
    }
    // Released pixels are never uploaded, nor an array smaller than the sizes.
    if (!image->holdsPixels() || image->width < 1 || image->height < 1 ||
        image->data.size() < static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * components) {
        logs()[logRenderer].write("no pixels to upload for texture " + image->name);
        return false;
    }
    // A name is made only once the image has passed the tests above, so a refused image gains
    // none. A name already set is reused, and its texture is built again.
    if (!image->glNameSet()) {
        GLuint name = 0;
        glGenTextures(1, &name);
        image->glName(name);
    }
    // A face is built into the cube map its name stands for, whose filters are set there.
    const GLenum target = faceTarget(image->flags);
    // Binding and filters take the cube map as a whole, while the upload below takes the single
    // face, so both targets are needed.
    const GLenum bound = target == GL_TEXTURE_2D ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP;
    glBindTexture(bound, image->glName());
    glTexParameteri(bound, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(bound, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLenum format = components == 3 ? GL_RGB : GL_RGBA;

    const int level = conf ? conf->textureLevel : 0;
    GLint built = 0;
    // Lives to the end of the function, since gluScaleImage reads and writes packed rows and
    // gluBuild2DMipmaps then reads them.
    PackedRows packed;
    if (level > 0 && hardware.compatibility.slowTextureLevel) {
        // Shrunk by 2^level, never below one pixel.
        const int shift = level < 30 ? level : 30;
        // At level 2 a side of 256 becomes 64, while a side of 2 would become 0 and is held at 1.
        // The shift is capped because shifting an int by its full width or more is undefined.
        const int width = image->width >> shift > 0 ? image->width >> shift : 1;
        const int height = image->height >> shift > 0 ? image->height >> shift : 1;
        std::vector<unsigned char> scaled(static_cast<size_t>(width) * height * components);
        gluScaleImage(format, image->width, image->height, GL_UNSIGNED_BYTE, image->data.get(), width, height,
                      GL_UNSIGNED_BYTE, scaled.data());
        image->appliedLevel = level;
        built = gluBuild2DMipmaps(target, components, width, height, format, GL_UNSIGNED_BYTE, scaled.data());
    } else {
        image->appliedLevel = 0;
        built = gluBuild2DMipmaps(target, components, image->width, image->height, format, GL_UNSIGNED_BYTE,
                                  image->data.get());
    }
    hardware.textureMemoryUsed += static_cast<double>(image->width) * image->height * components;
    return built == 0;
}

ImageData Texture::info(int name) { return images.valueOr(name, ImageData()); }

void Texture::release(unsigned int name) {
    glDeleteTextures(1, &name);
    images.erase(static_cast<int>(name));
}

int loadTextureOrSay(const String& path) {
    // The failure record holds this load's reason alone.
    texture.images[-1] = ImageData();
    // A file name of four characters or fewer makes load return -1 without writing a record;
    // without the reset, the console would then show the reason of an earlier failure.
    const int made = texture.load(Path(path));
    if (made == -1) console()->write("Error loading file '" + path + "', " + texture.info(-1).error);
    return made;
}

namespace {

bool blankSides(int width, int height) {
    return width >= 1 && height >= 1 && width <= imageSideLimit() && height <= imageSideLimit();
}

}  // namespace

int EmptyTexture(int width, int height) {
    const GLuint name = newTexture(GL_TEXTURE_2D, GL_LINEAR);
    // Sides no texture can have make a name without an image.
    if (!blankSides(width, height)) return static_cast<int>(name);
    // Widened to size_t before multiplying. RGBA rows are multiples of 4 bytes, so the default
    // unpack alignment of 4 suits them without PackedRows.
    std::vector<unsigned char> zeros(static_cast<size_t>(width) * height * 4, 0);
    ++leaks[LeakSite::emptyTextureData];
    glTexImage2D(GL_TEXTURE_2D, 0, 4, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, zeros.data());
    --leaks[LeakSite::emptyTextureData];
    return static_cast<int>(name);
}

int renderTargetTexture(int width, int height) {
    const GLuint name = newTexture(GL_TEXTURE_2D, GL_LINEAR);
    // The driver gives the image memory of its own: filling a copy here first
    // would only be copied over it.
    if (blankSides(width, height))
        glTexImage2D(GL_TEXTURE_2D, 0, 4, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    return static_cast<int>(name);
}

int EmptyTexture(String name, unsigned int width, unsigned int height, unsigned int bytesPerPixel) {
    if (!imageSidesAllowed(width, height) || (bytesPerPixel != 1 && bytesPerPixel != 3 && bytesPerPixel != 4)) {
        logs()[logRenderer].write("EmptyTexture: no image of " + String(width) + " x " + String(height) + " x " +
                                  String(bytesPerPixel) + " for " + name);
        return -1;
    }
    // The array comes first, so that running out of memory returns before a texture or a script
    // entry exists.
    PixelArray pixels =
        PixelArray::allocate(static_cast<size_t>(width) * height * bytesPerPixel, LeakSite::imageDataData, true);
    if (!pixels) return -1;
    const int textureName = EmptyTexture(static_cast<int>(width), static_cast<int>(height));
    publishImage(name, static_cast<int>(width), static_cast<int>(height), bytesPerPixel);
    ImageData image = imageRecord(pixels, static_cast<int>(width), static_cast<int>(height), bytesPerPixel);
    image.name = name;
    image.blankTexture = static_cast<unsigned int>(textureName);
    image.data.countLoadedFlag(LeakSite::imageDataDataLoaded);
    loadedImages.pushBack(image);
    return textureName;
}
