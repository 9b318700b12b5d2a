#pragma once

// One image of a level's textures or lightmaps: the OpenGL texture it was
// uploaded to, its size and depth, and either the image file it came from or
// pixels stored inside the level file. Copies share the pixel array, which
// goes with the last of them; a release takes it from every copy at once.

#include <ostream>

#include "HelperLibString.hpp"
#include "PixelArray.hpp"
#include "os.h"

class TextureImage {
public:
    // flags: the cube-map face an image is uploaded to, and the normal-map
    // conversion at level load.
    enum Flags : unsigned int {
        facePositiveZ = 1,
        faceNegativeZ = 2,
        faceNegativeX = 4,
        facePositiveX = 8,
        faceNegativeY = 16,
        facePositiveY = 32,
        normalMap = 64,
    };

    TextureImage();

    unsigned int glName() const;
    void glName(unsigned int name);  // also sets glNameSet
    bool glNameSet() const;
    void glNameSet(bool set);  // the flag alone

    int appliedLevel;  // the texture level the current upload was made for
    bool external;     // true: from an image file; false: pixels stored in the level file
    int width;
    int height;
    PixelArray data;               // rows bottom first, R, G, B (, A)
    unsigned short bytesPerPixel;  // 3 or 4
    String absolutePath;           // the image file, or the level file the stored pixels are read from
    String relativePath;
    int dataOffset;  // where the stored pixels stand in the level file; -1 for none
    unsigned int flags;
    String name;  // the name under which the image is published in the Lua table image
    // Tells this image from every other one made in the run, whatever its
    // place in a list; copies (a list shifting its entries) share it.
    unsigned long long identity;

    // True when the image is uploaded to a face of a cube map.
    bool cubeFace() const {
        return flags & (facePositiveZ | faceNegativeZ | faceNegativeX | facePositiveX | faceNegativeY | facePositiveY);
    }
    // True when data holds pixels that have not been released.
    bool holdsPixels() const { return static_cast<bool>(data); }
    // Releases the pixel array for every copy.
    void releasePixels() { data.release(); }

    // Reads stored pixels back from the level file when they are not held,
    // into an array that every copy sharing the released one holds again
    // (counted under "TextureImage::data"). A file that cannot be opened or
    // read leaves no pixels and a line in the renderer log.
    void load();
    // Makes the texture again from the image's pixels at the configured
    // texture level: stored pixels are read back first, an external image's
    // file is read again.
    void reload();

    // The record's byte length, equal to what write writes.
    int size() const;
    // Writes the record (flags and paths of an external image, or the stored
    // pixels) and returns 1. Pixels that are not held are written as zeros.
    int write(std::ostream* file) const;

private:
    unsigned int textureName;
    bool textureNameSet;
};

// The file an image's path text names: a text starting with "/" as it is,
// any other in the resource folder, where level.load read the level file and
// bakes write their lightmaps, whatever the working folder is.
Path imageFilePath(const String& text);
