#pragma once

// The images-and-textures services that the engine shell calls, with their
// final names and signatures. Images are written (saveImage) and texture
// libraries read (textureLibrary.cpp); the rest are stand-ins with the least
// behaviour, which the images-and-textures component replaces.

#include "Types.hpp"
#include "os.h"

// An image in memory: pixels bottom row first, channels red, green, blue
// (and alpha). Copies share the pixel array; destroying a record releases
// its strings only.
class ImageData {
public:
    unsigned char* data = nullptr;
    unsigned int bytesPerPixel = 0;
    int bitsPerPixel = 0;
    int width = 0;
    int height = 0;
    bool loaded = false;
    int dataSize = 0;
    bool* dataLoaded = nullptr;
    FloatVector2d texCoords[4];
    String absolutePath;
    String relativePath;
    String name;
    String error;
};

// One image of a level's texture or lightmap array: its OpenGL texture name,
// size and either the paths of its image file or its pixels. Copies share
// the pixel array and its flag.
class TextureImage {
public:
    int appliedLevel = -1;  // texture level of the current upload
    bool external = false;  // from an image file rather than stored pixels
    int width = 0;
    int height = 0;
    unsigned char* data = nullptr;
    bool* dataLoaded = nullptr;
    unsigned short bytesPerPixel = 0;
    String absolutePath;
    String relativePath;
    int dataOffset = -1;
    unsigned int flags = 0;  // cube-map face and normal-map bits
    String name;             // key of its entry in the Lua image table

    unsigned int glName() const { return textureName; }
    void glName(unsigned int name) {
        textureName = name;
        nameSet = true;
    }
    bool glNameSet() const { return nameSet; }
    void glNameSet(bool set) { nameSet = set; }

private:
    unsigned int textureName = 0;
    bool nameSet = false;
};

// Writes the image as BMP or TGA by the path's extension; false otherwise.
bool saveImage(Path path, ImageData image);

// Applies a changed engine.textureLevel to the loaded levels' textures.
void updateTextureLevel();

class Texture {
public:
    // The image record of every texture made from a file, pixels released,
    // by texture name; -1 holds the most recent failure.
    Map<int, ImageData> images;

    // A mipmapped texture from an image file; its texture name, or -1.
    int load(Path file);
    // A copy of the image record kept for a texture name (an empty record,
    // kept from then on, for a name never made).
    ImageData info(int name);
};
extern Texture texture;

// The directory of one loaded texture library (".kxt"): the stored files'
// relative paths and where each ends, counted from the start of the data area.
struct KXT {
    Array<String> entryNames;
    Array<unsigned int> entryEnds;
    Path libraryPath;
};

// The loaded texture libraries. Only directories are kept in memory; each
// texture made from a library reads its stored file straight out of it.
class TextureLibrary {
public:
    Array<KXT> libraries;

    // Registers the Lua tables texture and image; always true.
    static bool scriptInit();
    // True when a library of that path text was loaded (the kind of path is not compared).
    bool libraryLoaded(Path file);
    // Reads a library's directory and appends it; false, with a console
    // line, for a missing file or one that is not a library.
    bool loadLibrary(Path file);
    // A mipmapped texture of a file stored in a loaded library; its name, or -1.
    int load(Path file);
    // The header of a stored file; loaded false when no library has it.
    ImageData loadHeader(Path file);
};
extern TextureLibrary textureLibrary;

// Registers the Lua table imageTools; always true.
bool imageToolsScriptInit();
