#pragma once

// Stand-ins for the images-and-textures services that the engine shell calls,
// with their final names and signatures and the least behaviour: no image is
// read or written and no texture is made. The images-and-textures component
// replaces this file pair.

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

// Writes the image as BMP or TGA by the path's extension; false otherwise.
bool saveImage(Path path, ImageData image);

// Applies a changed engine.textureLevel to the loaded levels' textures.
void updateTextureLevel();

class Texture {
public:
    // A mipmapped texture from an image file; its texture name, or -1.
    int load(Path file);
    // A copy of the image record kept for a texture name.
    ImageData info(int name);
};
extern Texture texture;

class TextureLibrary {
public:
    // Registers the Lua tables texture and image; always true.
    static bool scriptInit();
    bool libraryLoaded(Path file);
    bool loadLibrary(Path file);
    // A mipmapped texture of a file stored in a loaded library; its name, or -1.
    int load(Path file);
};
extern TextureLibrary textureLibrary;

// Registers the Lua table imageTools; always true.
bool imageToolsScriptInit();
