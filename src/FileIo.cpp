#include "FileIo.hpp"

#include <sys/types.h>

#include <cstdint>
#include <utility>

#include "FileIo_script.hpp"
#include "Tga.hpp"
#include "bmp.hpp"
#include "hardware.hpp"
#include "jpg.hpp"
#include "leaks.hpp"

Array<ImageData> loadedImages;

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

ImageData FileLoader::load(Path path) { return ImageData(); }

bool FileLoader::save(Path path, ImageData image) { return false; }

ImageData loadImage(Path path) { return loadImage(path, String()); }

ImageData readImageFile(Path path) {
    const String extension = path.getExtension();
    if (extension == "bmp") return readWithinMemory([&] { return bmp.load(path); });
    if (extension == "tga") return readWithinMemory([&] { return tga.load(path); });
    if (extension == "jpg" || extension == "jpeg") return readWithinMemory([&] { return jpg.load(path); });
    ImageData image;
    image.error = "unknown file type '" + extension + "'";
    return image;
}

ImageData loadImage(Path path, String name) {
    const String extension = path.getExtension();
    ImageData image = readImageFile(path);
    if (extension != "bmp" && extension != "tga" && extension != "jpg" && extension != "jpeg") return image;
    // Published and listed whether or not the codec succeeded: callers test loaded.
    if (name.empty()) name = path.getFilenameNoExtension();
    publishImage(name, image.width, image.height, image.bytesPerPixel);
    image.name = name;
    image.absolutePath = path.getAbsolute();
    image.relativePath = path.getRelativeTo(String());
    image.data.countLoadedFlag(LeakSite::imageDataDataLoaded);
    loadedImages.pushBack(image);
    return image;
}

bool expandGrey(ImageData& image) {
    if (image.bytesPerPixel != 1 || !image.data) return true;
    const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    if (image.width < 0 || image.height < 0 || image.data.size() < pixels) return false;
    PixelArray rgb = newPixels(pixels * 3);
    if (!rgb) return false;
    for (size_t i = 0; i < pixels; ++i) rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = image.data[i];
    // Copies that share the grey array keep it; this record holds the new one alone.
    image.data = std::move(rgb);
    image.bytesPerPixel = 3;
    image.bitsPerPixel = 24;
    image.dataSize = static_cast<int>(pixels * 3);
    return true;
}

bool saveImage(Path path, ImageData image) {
    const String extension = path.getExtension();
    if (extension == "bmp") return bmp.save(path, image);
    if (extension == "tga") return tga.save(path, image);
    return false;
}

bool checkSize(int n) {
    for (int side = 16; side <= 2048; side *= 2)
        if (n == side) return true;
    return false;
}

String getFileType(String text, char separator) {
    if (text.size() < 2) return String();
    size_t start = 1;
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
    return hardware.maxTextureSize > 0 && hardware.maxTextureSize < cap ? hardware.maxTextureSize : cap;
}

bool imageSidesAllowed(uint64_t width, uint64_t height) {
    const uint64_t limit = static_cast<uint64_t>(imageSideLimit());
    return width >= 1 && height >= 1 && width <= limit && height <= limit;
}

uint64_t streamBytesLeft(std::FILE* file) {
    const off_t here = ftello(file);
    if (here < 0 || fseeko(file, 0, SEEK_END) != 0) return UINT64_MAX;
    const off_t end = ftello(file);
    if (fseeko(file, here, SEEK_SET) != 0 || end < here) return UINT64_MAX;
    return static_cast<uint64_t>(end - here);
}

PixelArray newPixels(size_t bytes) { return PixelArray::allocate(bytes, LeakSite::imageDataData); }
