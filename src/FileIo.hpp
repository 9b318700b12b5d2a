#pragma once

// The in-memory image record, the codec family that fills and writes it, and
// the choice of codec by file extension. Images loaded for scripts are kept by
// name in loadedImages and published in the Lua table image.

#include <cstdint>
#include <cstdio>
#include <new>

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "PixelArray.hpp"
#include "Types.hpp"
#include "os.h"

// An image in memory: pixels bottom row first, no filler between rows,
// channels red, green, blue (and alpha); a greyscale JPEG has one grey byte
// per pixel. Copies share the pixel array, which goes with the last record
// that holds it; a release (after an upload, texture.delete) takes it from
// every copy at once.
class ImageData {
public:
    PixelArray data;
    unsigned int bytesPerPixel = 0;  // 1, 3 or 4
    int bitsPerPixel = 0;            // 8 x bytesPerPixel
    int width = 0;
    int height = 0;
    bool loaded = false;         // the last read into (or write from) this record succeeded
    int dataSize = 0;            // width x height x bytesPerPixel
    FloatVector2d texCoords[4];  // corners of the used area of a padded texture
    String absolutePath;
    String relativePath;            // always empty (see loadImage)
    String name;                    // the name scripts reach the image by
    String error;                   // why the last read failed; empty when it did not
    unsigned int blankTexture = 0;  // the texture texture.add made beside the image, 0 for none

    // True when the record holds a pixel array that has not been released.
    bool holdsPixels() const { return static_cast<bool>(data); }
};

// A record of the given sizes over a pixel array.
ImageData imageRecord(PixelArray pixels, int width, int height, unsigned int bytesPerPixel);

// The image codec base: every codec reads a whole file into a record and
// may write one. There is one global instance per codec, named directly by
// its callers.
class FileLoader {
public:
    // A new record.
    virtual ImageData load(Path path);
    // The header alone: sizes and depth, no pixels. The base reads nothing.
    virtual ImageData loadHeader(Path path);
    // False: the base writes nothing.
    virtual bool save(Path path, ImageData image);
};

// What a codec is chosen for. Each use has its own set of extensions: "bmp",
// "tga", "jpg" and "jpeg" are read, "bmp" and "tga" written, "bmp", "tga"
// and "jpg" made into textures.
enum class ImageUse { read, write, texture };

// The codec for a file of this extension (matched exactly, case included)
// in this use, or null when the use takes no such files.
FileLoader* imageCodec(const String& extension, ImageUse use);

// Images loaded by name for scripts and the named blank images, in load
// order; the Lua image methods and texture.delete find them by name, first
// match first.
extern Array<ImageData> loadedImages;

// Loads the file with the codec its extension names, exactly and case
// included ("bmp", "tga", "jpg", "jpeg"), lists it in loadedImages and
// publishes it in the Lua table image under the name (the file name up to
// its first "." when empty), loaded or not. Another extension: loaded false,
// error "unknown file type '<extension>'", and nothing listed or published.
ImageData loadImage(Path path);
ImageData loadImage(Path path, String name);

// Runs a read of an image (a codec on a file or a library entry); running out
// of memory on the way gives a record with loaded false and error "out of
// memory" instead, and the engine goes on.
template <class Read>
ImageData readWithinMemory(Read read) {
    try {
        return read();
    } catch (const std::bad_alloc&) {
        ImageData failed;
        failed.error = "out of memory";
        return failed;
    }
}

// Reads the file with the codec its extension names, as loadImage does, but
// lists and publishes nothing; another extension gives a record with loaded
// false and error "unknown file type '<extension>'".
ImageData readImageFile(Path path);

// Turns a grey image (1 byte per pixel) into RGB, each value three times, so
// that code written for 3 or 4 bytes per pixel can take it; other images stay.
// False when the new array cannot be had (the image then stays grey).
bool expandGrey(ImageData& image);

// Writes the image as BMP or TGA by the exact extension; false for any
// other extension and for a failed write.
bool saveImage(Path path, ImageData image);

// The texture side test of the level loader: 16, 32, ... 2048.
bool checkSize(int n);

// The lower-cased text after the last separator (looked for down to the
// second character), or from the second character when there is none.
String getFileType(String text, char separator);

// ---- shared by the codecs ----------------------------------------------------------

// The longest side an image may have: 16384, or the driver's largest texture
// side when hardware probing found a smaller one. Larger images are refused
// before anything is allocated for them.
int imageSideLimit();

// True when both sides lie between 1 and imageSideLimit(); then any product
// of the sides and a byte count of at most 4 fits an int.
bool imageSidesAllowed(uint64_t width, uint64_t height);

// A new pixel array of the given size counted under "ImageData::data"; empty
// when it cannot be had.
PixelArray newPixels(size_t bytes);
