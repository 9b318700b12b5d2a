#pragma once

// Image conversions for scripts: a thumbnail of an image file, drawn with
// OpenGL and read back, and a one-colour image whose alpha is a grey image.

#include "FileIo.hpp"
#include "Types.hpp"

class ImageTools {
public:
    // Draws the source as a texture into the lower left corner of the window,
    // size pixels along its longer side, reads it back and saves it to the
    // target (relative to the resource folder; "bmp" or "tga" by its
    // extension); the save's result, with the console saying why when it
    // wrote nothing. The texture, the OpenGL settings and the drawing are
    // left as they are.
    bool thumbnail(Path source, String target, int size);
    // Loads the source (listing and publishing it like loadImage) and writes
    // a 32-bit image of the colour whose alpha is the source's first channel;
    // the save's result, as thumbnail's. The source must hold 3 bytes per pixel.
    bool bmpAlphaToTga(FloatVector3d colour, String source, String target);
    // Does nothing; false.
    bool bmpColorAlphaToTga(String colour, String source, String target);
};

// The one instance.
ImageTools& imageTools();

// The window's pixels from (0, 0), width x height, as tightly packed RGB rows
// bottom-up: data holds exactly width x height x 3 bytes, or none when that
// much memory cannot be had.
ImageData readFramebuffer(int width, int height);

// Writes the image's pixel bytes unchanged, with no header, to the file named
// by the text itself.
void writeImageData(ImageData& image, String file);

// Registers the Lua table imageTools; always true.
bool imageToolsScriptInit();
