// The Lua face of a level's texture and lightmap images: an entry in the
// global table image, whose size and depth are copies taken now. Its methods
// find their image among the images the image loader holds, not in the level.

#include "FileIo_script.hpp"
#include "level.hpp"
#include "texture_image.hpp"

int Level::luaUpload(TextureImage* image) {
    if (image->name.empty()) return 0;
    publishImage(image->name, image->width, image->height, image->bytesPerPixel);
    return 1;
}
