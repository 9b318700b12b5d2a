#pragma once

// OpenGL textures from image files and from level texture images. The global
// texture keeps, for every texture it made from a file, the image record
// (pixels released) under the texture's name; -1 holds the record of the most
// recent failure. The owner of a texture deletes it with release, and every
// upload adds its pixel bytes to hardware.textureMemoryUsed.

#include "Containers.hpp"
#include "FileIo.hpp"
#include "os.h"
#include "texture_image.hpp"

class Texture {
public:
    Map<int, ImageData> images;

    // Registers the Lua tables texture and image; always true.
    static bool scriptInit();

    // A mipmapped texture of a BMP, TGA or JPG file ("jpg" only, case
    // included); its texture name, or -1. A path whose file name has four
    // characters or fewer gives -1 and touches nothing.
    int load(Path file);
    // A texture without mipmaps, padded to power-of-two sides (the used area
    // in the record's texCoords); its name, or -1.
    int loadNoMip(Path file);
    // The file's header alone; no texture is made.
    ImageData loadHeader(Path file);
    // Uploads a level texture image (3 or 4 bytes per pixel) into its
    // texture name, made now if it has none, or into the cube-map face its
    // flags select, at the configured texture level; true when the texture
    // was built.
    bool load(TextureImage* image);
    // A copy of the record kept under the name; an empty record for a name
    // never made (the lookup adds nothing).
    ImageData info(int name);
    // Deletes the texture and forgets its record, so that a later texture
    // given the same name is not taken for it.
    void release(unsigned int name);

    // The upload of a read image record, shared with the texture libraries:
    // mipmapped, or padded without mipmaps. The pixels are released and the
    // record kept under the new name, which is returned; a record that is not
    // loaded is kept under -1 and gives -1.
    int uploadMipmapped(ImageData image);
    int uploadPadded(ImageData image);
    // Keeps the record under -1 and gives -1.
    int failed(const ImageData& image);

private:
    // Counts the uploaded bytes, releases the pixels and keeps the record
    // under the texture's name, which it returns.
    int keepUploaded(ImageData& image, unsigned int name);
};
extern Texture texture;

// A mipmapped texture of an image file relative to the resource folder, as
// texture.load makes it; on failure the console line "Error loading file '"
// + path + "', " + the reason of this load alone, and -1.
int loadTextureOrSay(const String& path);

// A blank RGBA texture, transparent black; its name.
int EmptyTexture(int width, int height);
// An RGBA texture whose texels are left to the driver until something is
// copied into it, made like EmptyTexture without filling a blank image first:
// the render target of a screen effect, which each pass copies the frame into
// before it reads it; its name.
int renderTargetTexture(int width, int height);
// A named blank image for scripts: a zeroed record of that depth in
// loadedImages with its entry in the Lua table image, and a blank RGBA
// texture, which the record does not follow; the texture's name, or -1 for
// sides the readers would refuse or a depth other than 1, 3 or 4.
int EmptyTexture(String name, unsigned int width, unsigned int height, unsigned int bytesPerPixel);
