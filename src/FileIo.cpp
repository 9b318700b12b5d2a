/*
 * Picks a codec by file extension, reads and writes images through it, and holds the size limits
 * and the pixel allocation for image records. loadImage builds on readImageFile and adds the
 * script side: it publishes the image and appends it to loadedImages. Failures come back as a
 * record with loaded false, a null codec, false or an empty array.
 */
#include "FileIo.hpp"

#include <cstdint>
#include <utility>

#include "FileIo_script.hpp"
#include "Tga.hpp"
#include "bmp.hpp"
#include "hardware.hpp"
#include "jpg.hpp"
#include "leaks.hpp"

Array<ImageData> loadedImages;

// Leaves loaded false for the caller to set. The byte count is computed as an int, so the sides
// should have passed imageSidesAllowed first.
ImageData imageRecord(PixelArray pixels, int width, int height, unsigned int bytesPerPixel) {
    ImageData image;
    image.data = std::move(pixels);
    image.bytesPerPixel = bytesPerPixel;
    image.bitsPerPixel = 8 * static_cast<int>(bytesPerPixel);
    image.width = width;
    image.height = height;
    image.dataSize = width * height * static_cast<int>(bytesPerPixel);
    return image;
}

// These defaults let a codec override just what it supports; the empty record has loaded false.
ImageData FileLoader::load(Path path) { return ImageData(); }

ImageData FileLoader::loadHeader(Path path) { return ImageData(); }

bool FileLoader::save(Path path, ImageData image) { return false; }

FileLoader* imageCodec(const String& extension, ImageUse use) {
    const struct {
        const char* extension;
        FileLoader* codec;
        bool read, write, texture;
    } codecs[] = {
        {"bmp", &bmp, true, true, true},
        {"tga", &tga, true, true, true},
        {"jpg", &jpg, true, false, true},
        {"jpeg", &jpg, true, false, false},
    };
    // The first entry with the extension decides, even when it refuses the use: "jpeg" is read,
    // but asked for as a texture it gives null.
    for (const auto& entry : codecs) {
        if (extension != entry.extension) continue;
        const bool taken = use == ImageUse::read ? entry.read : use == ImageUse::write ? entry.write : entry.texture;
        return taken ? entry.codec : nullptr;
    }
    return nullptr;
}

ImageData loadImage(Path path) { return loadImage(path, String()); }

ImageData readImageFile(Path path) {
    if (FileLoader* codec = imageCodec(path.getExtension(), ImageUse::read))
        return readWithinMemory([&] { return codec->load(path); });
    ImageData image;
    image.error = "unknown file type '" + path.getExtension() + "'";
    return image;
}

ImageData loadImage(Path path, String name) {
    ImageData image = readImageFile(path);
    // The record alone does not tell an unknown extension from a codec that failed, so the
    // extension is looked up again; a failed read goes on and is published with the sizes its
    // record has.
    if (!imageCodec(path.getExtension(), ImageUse::read)) return image;
    // Published and listed whether or not the codec succeeded: callers test loaded.
    if (name.empty()) name = path.getFilenameNoExtension();
    publishImage(name, image.width, image.height, image.bytesPerPixel);
    image.name = name;
    image.absolutePath = path.getAbsolute();
    image.relativePath = path.getRelativeTo(String());
    image.data.countLoadedFlag(LeakSite::imageDataDataLoaded);
    // The list gets a copy that shares its pixels with the returned record, so it must come after
    // the name and paths are set.
    loadedImages.pushBack(image);
    return image;
}

bool expandGrey(ImageData& image) {
    // An image without pixels counts as done and stays as it is.
    if (image.bytesPerPixel != 1 || !image.data) return true;
    const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    // A negative side would have made the product above meaningless, and an array shorter than the
    // sides claim would be read past its end in the loop.
    if (image.width < 0 || image.height < 0 || image.data.size() < pixels) return false;
    PixelArray rgb = newPixels(pixels * 3);
    if (!rgb) return false;
    // Grey values 10, 200 become 10, 10, 10, 200, 200, 200.
    for (size_t i = 0; i < pixels; ++i) rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = image.data[i];
    // Copies that share the grey array keep it; this record holds the new one alone.
    image.data = std::move(rgb);
    image.bytesPerPixel = 3;
    image.bitsPerPixel = 24;
    image.dataSize = static_cast<int>(pixels * 3);
    return true;
}

bool saveImage(Path path, ImageData image) {
    FileLoader* codec = imageCodec(path.getExtension(), ImageUse::write);
    return codec && codec->save(path, image);
}

bool checkSize(int n) {
    for (int side = 16; side <= 2048; side *= 2)
        if (n == side) return true;
    return false;
}

String getFileType(String text, char separator) {
    // Also keeps size() - 1 below from wrapping round on an empty text.
    if (text.size() < 2) return String();
    size_t start = 1;
    // With '.' as separator, "a.b.TGA" gives "tga". The search stops at index 1, so "stone" gives
    // "tone", and ".tga" still gives "tga" through the initial start.
    for (size_t i = text.size() - 1; i >= 1; --i) {
        if (text[i] == separator) {
            start = i + 1;
            break;
        }
    }
    String type = text.substr(static_cast<int>(start), -1);
    return type.toLower();
}

int imageSideLimit() {
    // Whatever the driver allows, 16384 x 16384 x 4 bytes is the most an
    // image's byte count may be: it still fits an int, and a few bytes of a
    // file can ask for no more.
    const int cap = 16384;
    // A driver value of 0 or less falls back to the cap: 8192 gives 8192, while 0 and 32768 both
    // give 16384.
    return hardware.maxTextureSize > 0 && hardware.maxTextureSize < cap ? hardware.maxTextureSize : cap;
}

// Taking 64-bit sides lets a caller pass large values from a file uncut; 4294967297 cut to 32 bits
// would be 1 and pass.
bool imageSidesAllowed(uint64_t width, uint64_t height) {
    const uint64_t limit = static_cast<uint64_t>(imageSideLimit());
    return width >= 1 && height >= 1 && width <= limit && height <= limit;
}

PixelArray newPixels(size_t bytes) { return PixelArray::allocate(bytes, LeakSite::imageDataData); }
