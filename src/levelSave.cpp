#include "levelSave.hpp"

#include <ostream>

#include "FileIo.hpp"
#include "LittleEndian.hpp"
#include "SceneGraph.hpp"
#include "ikchain.hpp"
#include "light.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "texture_image.hpp"

namespace {

int recordSize(const ObjectAddress& address) {
    switch (address.type) {
        case OBJECT_MESH:
            return static_cast<const Object*>(address.pointer)->size();
        case OBJECT_LIGHT:
            return static_cast<const Light*>(address.pointer)->size();
        case OBJECT_NULL:
            return static_cast<const NullObject*>(address.pointer)->size();
        default:
            return 0;
    }
}

void writeRecord(const ObjectAddress& address, std::ostream* out) {
    switch (address.type) {
        case OBJECT_MESH:
            static_cast<const Object*>(address.pointer)->write(out);
            break;
        case OBJECT_LIGHT:
            static_cast<const Light*>(address.pointer)->write(out);
            break;
        case OBJECT_NULL:
            static_cast<const NullObject*>(address.pointer)->write(out);
            break;
        default:
            break;
    }
}

// Cameras keep no depth: nothing reads one.
void storeDepth(const ObjectAddress& address, int depth) {
    void* element = address.pointer;
    if (!element) return;
    switch (address.type) {
        case OBJECT_MESH:
            static_cast<Object*>(element)->depth = depth;
            break;
        case OBJECT_LIGHT:
            static_cast<Light*>(element)->depth = depth;
            break;
        case OBJECT_NULL:
            static_cast<NullObject*>(element)->depth = depth;
            break;
        case OBJECT_IK_ROOT:
            static_cast<IkRoot*>(element)->depth = depth;
            break;
        case OBJECT_IK_JOINT:
            static_cast<IkJoint*>(element)->depth = depth;
            break;
        case OBJECT_IK_EFFECTOR:
            static_cast<IkEffector*>(element)->depth = depth;
            break;
        default:
            break;
    }
}

// Pixels stored in a level file: the loader leaves the file's offset.
bool cameStored(const TextureImage& image) { return image.dataOffset != -1; }

// Reads the image file again and takes over its pixels and its size, so that
// what is written matches the record's sizes. The image registers for scripts
// as every image read by name does; the two share the pixels and the flag
// that tells whether they are still there. A file that does not load leaves
// the image as it was.
void takePixelsFromFile(TextureImage& image) {
    if (image.absolutePath.empty()) return;
    Path file;
    file.setAbsolute(image.absolutePath);
    ImageData read = loadImage(file);
    if (!read.loaded || !read.data || !expandGrey(read)) return;
    // Only pixels the image really holds are released: a copy that shares
    // the flag of pixels held elsewhere leaves them alone.
    if (image.holdsPixels()) image.releasePixels();
    image.data = read.data;
    image.dataLoaded = read.dataLoaded;
    image.width = read.width;
    image.height = read.height;
    image.bytesPerPixel = static_cast<unsigned short>(read.bytesPerPixel);
}

// An image to be written with its pixels: from its file when it has one, from
// its level file when the pixels came from there and were released.
void embed(TextureImage& image) {
    image.external = false;
    if (cameStored(image))
        image.load();
    else
        takePixelsFromFile(image);
}

}  // namespace

void prepareTexturesForSave(Array<TextureImage>& textures, const String& savePath, bool references) {
    for (TextureImage& texture : textures) {
        if (!references || cameStored(texture)) {
            embed(texture);
            continue;
        }
        if (!texture.external && !texture.absolutePath.empty()) texture.external = true;
        if (texture.external) texture.relativePath = relative(texture.absolutePath, savePath);
    }
}

void prepareLightmapsForSave(Array<TextureImage>& lightmaps, const String& savePath, bool references) {
    for (TextureImage& lightmap : lightmaps) {
        if (!references || cameStored(lightmap)) {
            embed(lightmap);
            continue;
        }
        lightmap.external = true;
        lightmap.relativePath = relative(lightmap.absolutePath, savePath);
    }
}

String relative(String target, String base) {
    target.replace("/", "\\");
    base.replace("/", "\\");
    Array<String> to = target.explode("\\");
    Array<String> from = base.explode("\\");
    if (to.empty() || from.empty() || to[0] != from[0]) return target;
    size_t common = 0;
    if (from.size() > 1)
        while (common + 1 < to.size() && common < from.size() && to[common] == from[common]) ++common;
    String result;
    for (size_t up = common + 1; up < from.size(); ++up) result += "..\\";
    for (size_t i = common; i < to.size(); ++i) result += (i > common ? "\\" : "") + to[i];
    return result;
}

bool hasObjectRecord(const SceneGraphNode* node) {
    const int type = node->address.type;
    return node->parent && node->address.pointer &&
           (type == OBJECT_MESH || type == OBJECT_LIGHT || type == OBJECT_NULL);
}

unsigned long writeObjectsHeader(SceneGraphNode* node, std::ostream* out, unsigned long offset) {
    if (hasObjectRecord(node)) {
        writeUint32(out, static_cast<uint32_t>(offset));
        offset += recordSize(node->address);
    }
    for (SceneGraphNode* child : node->children) offset = writeObjectsHeader(child, out, offset);
    return offset;
}

void writeObjects(SceneGraphNode* node, std::ostream* out, unsigned int depth) {
    if (node->parent) storeDepth(node->address, static_cast<int>(depth));
    if (hasObjectRecord(node)) writeRecord(node->address, out);
    for (SceneGraphNode* child : node->children) writeObjects(child, out, depth + 1);
}

int getTotalObjCnt(SceneGraphNode* node) {
    int count = 0;
    for (SceneGraphNode* child : node->children) count += (hasObjectRecord(child) ? 1 : 0) + getTotalObjCnt(child);
    return count;
}
