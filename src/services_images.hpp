#pragma once

// The images-and-textures services that the engine shell calls, with their
// final names and signatures, which the images-and-textures component has
// not built yet: stand-ins with the least behaviour.

#include "Containers.hpp"
#include "FileIo.hpp"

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

// Registers the Lua table imageTools; always true.
bool imageToolsScriptInit();
