// The Lua face of a level's texture and lightmap images: an entry in the
// global table image, whose size and depth are copies taken now. Its methods
// find their image among the images the image loader holds, not in the level.

#include "FileIo_script.hpp"
#include "level.hpp"
#include "script.hpp"
#include "texture_image.hpp"

int Level::luaUpload(TextureImage* image) {
    if (image->name.empty()) return 0;
    publishImage(image->name, image->width, image->height, image->bytesPerPixel);
    return 1;
}

namespace {

const ImageData* listedNamed(const String& name) {
    const int listed = firstNamed(loadedImages, name);
    return listed >= 0 ? &loadedImages[static_cast<size_t>(listed)] : nullptr;
}

const TextureImage* levelImageNamed(const String& name) {
    for (const Level* loaded : loadedLevels)
        for (const Array<TextureImage>* images : {&loaded->textures, &loaded->lightmaps}) {
            const int found = firstNamed(*images, name);
            if (found >= 0) return &(*images)[static_cast<size_t>(found)];
        }
    return nullptr;
}

}  // namespace

void refreshImageEntry(const String& name) {
    if (const ImageData* listed = listedNamed(name)) {
        publishImage(name, listed->width, listed->height, listed->bytesPerPixel);
    } else if (const TextureImage* image = levelImageNamed(name)) {
        publishImage(name, image->width, image->height, image->bytesPerPixel);
    } else {
        unpublishImage(name);
    }
}

void unpublishImage(const String& name) {
    Level::dropGlobalEntry(luaImage, name);
    if (LuaType* entry = luaImage ? luaImage->child(name) : nullptr) script()->remove(entry);
}
