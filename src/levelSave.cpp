#include "levelSave.hpp"

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <system_error>
#include <vector>

#include "FileIo.hpp"
#include "Filters.hpp"
#include "LittleEndian.hpp"
#include "Log.hpp"
#include "MacOs.hpp"
#include "SceneGraph.hpp"
#include "ScriptConsole.hpp"
#include "level.hpp"
#include "levelFile.hpp"
#include "levelFileKinds.hpp"
#include "material.hpp"
#include "replaceFile.hpp"
#include "textureLibrary.hpp"
#include "texture_image.hpp"

namespace {

int recordSize(const ObjectAddress& address) {
    int size = 0;
    visitFileKind(address, [&](const auto& element) { size = element.size(); });
    return size;
}

void writeRecord(const ObjectAddress& address, std::ostream* out) {
    visitFileKind(address, [&](const auto& element) { element.write(out); });
}

void storeDepth(const ObjectAddress& address, int depth) {
    visitFileKind(address, [&](auto& element) { element.depth = depth; });
}

// The node an element hangs at; cameras are found through their nodes only.
template <class Element>
const SceneGraphNode* nodeOf(const Element& element) {
    return element.node;
}
const SceneGraphNode* nodeOf(const Camera&) { return nullptr; }

// The elements of the kinds a file keeps that hang nowhere in the graph (a
// version-1 file's, a null or curve a script added): they follow the graph's
// records as top-level ones rather than being lost.
Array<ObjectAddress> looseElements(const Level& saved) {
    Array<ObjectAddress> loose;
    for (const ObjectAddress& element : saved.fileKindElements()) {
        bool hangs = element.type == OBJECT_CAMERA;
        visitFileKind(element, [&](const auto& e) { hangs = hangs || nodeOf(e); });
        if (!hangs) loose.pushBack(element);
    }
    return loose;
}

// Pixels stored in a level file: the loader leaves the file's offset.
bool cameStored(const TextureImage& image) { return image.dataOffset != -1; }

// A texture a material found in a texture library has no file of its own:
// the library holds it under its path in the resource folder. Empty for a
// path outside the resource folder.
Path inResourceFolder(const String& absolutePath) {
    const String folder = Path("").getAbsolute();
    if (folder.empty() || absolutePath.size() <= folder.size() || absolutePath.compare(0, folder.size(), folder) != 0)
        return Path();
    return Path(absolutePath.substr(static_cast<int>(folder.size())));
}

ImageData readFromLibrary(const String& absolutePath) {
    const Path packed = inResourceFolder(absolutePath);
    return packed.set() ? textureLibrary.read(packed) : ImageData();
}

// A texture whose picture is in a loaded texture library and in no file on
// disk: a reference to it would not load back.
bool onlyInLibrary(const String& absolutePath) {
    const Path packed = inResourceFolder(absolutePath);
    return packed.set() && !os()->fileExists(imageFilePath(absolutePath)) && textureLibrary.loadHeader(packed).loaded;
}

// The way from the level file's folder to the image, which the loader
// follows from wherever the level file has been moved with its pictures.
String relativeToLevel(const String& imagePath, const String& levelFile) {
    if (imagePath.empty()) return String();
    return relative(imageFilePath(imagePath).getAbsolute(), levelFile);
}

// Reads the image file again and takes over its pixels (or their normal map)
// and its size, so that what is written matches the record's sizes. The image registers for scripts
// as every image read by name does; the two share the pixels. A file that
// does not load is looked for in the texture libraries, and one found in
// neither leaves the image as it was. A lightmap baked or given to a
// mesh by name keeps its file's path relative to the resource folder, where
// the file was written or read: it is read from there, whatever the working
// folder is. The image is the one at index i of images: what the registration runs (a script's
// metamethod on image, a finalizer) may add images to the list and so move them.
void takePixelsFromFile(Array<TextureImage>& images, size_t i) {
    const String path = images[i].absolutePath;
    if (path.empty()) return;
    ImageData read = loadImage(imageFilePath(path));
    if (!read.loaded) read = readFromLibrary(path);
    if (!read.loaded || !read.data || !expandGrey(read)) return;
    TextureImage& image = images[i];
    // A texture made a normal map of its file stands for the map, and a
    // stored picture keeps no mark that would make it again at the next load.
    if (image.flags & TextureImage::normalMap) {
        read = sobel(read);
        if (!read.loaded || !read.data) return;
    }
    image.data = read.data;
    image.width = read.width;
    image.height = read.height;
    image.bytesPerPixel = static_cast<unsigned short>(read.bytesPerPixel);
}

// The loader takes an image file whose sides are 16, 32, ... 2048 pixels.
bool loadsFromItsFile(const TextureImage& image) { return checkSize(image.width) && checkSize(image.height); }

// An image that was never read or made has no sides to judge it by: it is
// written in the form it has.
bool sidesKnown(const TextureImage& image) { return image.width > 0 && image.height > 0; }

// A texture or lightmap whose file the loader would refuse for its sides goes
// with its pixels instead, when its sides fit a stored picture.
bool storedInsteadOfItsFile(const TextureImage& image) {
    return sidesKnown(image) && !loadsFromItsFile(image) &&
           static_cast<unsigned int>(image.width) <= levelFileLargestStoredSide &&
           static_cast<unsigned int>(image.height) <= levelFileLargestStoredSide;
}

// Why the loader would refuse the texture or lightmap as the save is about to
// write it; empty when it takes it.
String refusedPicture(const TextureImage& image) {
    const String largest = String(levelFileLargestStoredSide);
    const String sides = "its picture is " + String(image.width) + " x " + String(image.height) + " pixels";
    if (image.external)
        return loadsFromItsFile(image) || !sidesKnown(image)
                   ? String()
                   : sides + "; a level file refers to pictures of sides 16 to " + largest +
                         " (powers of 2) and holds pictures of at most " + largest + " x " + largest + " pixels";
    if (levelFileStoredSizeAllowed(image.width, image.height, image.bytesPerPixel)) return String();
    return sides + " at " + String(image.bytesPerPixel) + " bytes a pixel; a level file holds pictures of at most " +
           largest + " x " + largest + " pixels at 3 or 4 bytes a pixel";
}

// Whether the image holds every pixel its sizes call for.
bool holdsItsPixels(const TextureImage& image) {
    return image.holdsPixels() && image.width > 0 && image.height > 0 &&
           image.data.size() >= static_cast<size_t>(image.width) * image.height * image.bytesPerPixel;
}

// An image to be written with its pixels: from its file when it has one, from
// its level file when the pixels came from there and were released. Pixels
// an earlier save read stay: reading the file again at every save would list
// another copy of them for scripts each time.
void embed(Array<TextureImage>& images, size_t i) {
    TextureImage& image = images[i];
    image.external = false;
    if (cameStored(image))
        image.load();
    else if (!holdsItsPixels(image))
        takePixelsFromFile(images, i);
}

// Images stored in a level file are read back from it by their offsets (at
// a texture level change, a save). A save that replaces that file leaves
// other records there: every loaded level's image stored in it reads its
// pixels first, from the file as it still is.
void readPixelsStoredIn(const String& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file.c_str(), error)) return;
    for (Level* loaded : loadedLevels)
        for (Array<TextureImage>* images : {&loaded->textures, &loaded->lightmaps})
            for (TextureImage& image : *images)
                if (cameStored(image) && !image.holdsPixels() && !image.absolutePath.empty() &&
                    std::filesystem::equivalent(imageFilePath(image.absolutePath).getAbsolute().c_str(), file.c_str(),
                                                error))
                    image.load();
}

uint64_t imagesBytes(const Array<TextureImage>& images) {
    uint64_t bytes = levelFileTableEntryBytes * images.size();
    for (const TextureImage& image : images) bytes += static_cast<uint64_t>(image.size());
    return bytes;
}

uint64_t materialsBytes(const SafeArray<Material>& materials) {
    uint64_t bytes = levelFileTableEntryBytes * materials.size();
    for (Material* material : materials) bytes += static_cast<uint64_t>(material->size());
    return bytes;
}

// One table entry per record, each record's offset, starting after the table.
template <class Records, class Size>
void writeTable(std::ostream& out, uint64_t sectionOffset, const Records& records, Size size) {
    uint64_t offset = sectionOffset + levelFileTableEntryBytes * records.size();
    for (const auto& record : records) {
        writeUint32(&out, static_cast<uint32_t>(offset));
        offset += static_cast<uint64_t>(size(record));
    }
}

// What savePrep changes in the level: the meshes' flags and each image's
// form. A save whose write fails puts them back. Pixels read for embedding
// stay held: they are the pixels the image already stood for.
class PreparedState {
public:
    PreparedState(Array<Object*>& meshes, Array<TextureImage>& textures, Array<TextureImage>& lightmaps)
        : meshes(meshes), textures(textures), lightmaps(lightmaps) {
        for (const Object* mesh : meshes) meshFlags.push_back(mesh->flags);
        keepForms(textures, textureForms);
        keepForms(lightmaps, lightmapForms);
    }

    void restore() {
        for (size_t i = 0; i < meshes.size() && i < meshFlags.size(); ++i) meshes[i]->flags = meshFlags[i];
        restoreForms(textures, textureForms);
        restoreForms(lightmaps, lightmapForms);
    }

private:
    struct Form {
        bool external;
        String relativePath;
    };

    static void keepForms(const Array<TextureImage>& images, std::vector<Form>& forms) {
        for (const TextureImage& image : images) forms.push_back({image.external, image.relativePath});
    }
    static void restoreForms(Array<TextureImage>& images, const std::vector<Form>& forms) {
        for (size_t i = 0; i < images.size() && i < forms.size(); ++i) {
            images[i].external = forms[i].external;
            images[i].relativePath = forms[i].relativePath;
        }
    }

    Array<Object*>& meshes;
    Array<TextureImage>& textures;
    Array<TextureImage>& lightmaps;
    std::vector<unsigned int> meshFlags;
    std::vector<Form> textureForms, lightmapForms;
};

}  // namespace

void prepareTexturesForSave(Array<TextureImage>& textures, const String& levelFile, bool references) {
    // By index: an embedded image may move the list (see takePixelsFromFile).
    for (size_t i = 0; i < textures.size(); ++i) {
        TextureImage& texture = textures[i];
        if (!references || cameStored(texture) || onlyInLibrary(texture.absolutePath) ||
            storedInsteadOfItsFile(texture)) {
            embed(textures, i);
            continue;
        }
        if (!texture.external && !texture.absolutePath.empty()) texture.external = true;
        if (texture.external) texture.relativePath = relativeToLevel(texture.absolutePath, levelFile);
    }
}

void prepareLightmapsForSave(Array<TextureImage>& lightmaps, const String& levelFile, bool references) {
    for (size_t i = 0; i < lightmaps.size(); ++i) {
        TextureImage& lightmap = lightmaps[i];
        if (!references || cameStored(lightmap) || storedInsteadOfItsFile(lightmap)) {
            embed(lightmaps, i);
            continue;
        }
        lightmap.external = true;
        lightmap.relativePath = relativeToLevel(lightmap.absolutePath, levelFile);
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
    bool recorded = false;
    if (node->parent) visitFileKind(node->address, [&](const auto&) { recorded = true; });
    return recorded;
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
    // Depths count the records only: the root's children stand at depth 1,
    // and a node without a record (an instance, a shape) puts its children
    // at its own depth, where the loader hangs them under the nearest record
    // above.
    const bool recorded = hasObjectRecord(node);
    if (recorded) {
        storeDepth(node->address, static_cast<int>(depth));
        writeRecord(node->address, out);
    }
    const unsigned int below = recorded || depth == 0 ? depth + 1 : depth;
    for (SceneGraphNode* child : node->children) writeObjects(child, out, below);
}

int getTotalObjCnt(SceneGraphNode* node) {
    int count = 0;
    for (SceneGraphNode* child : node->children) count += (hasObjectRecord(child) ? 1 : 0) + getTotalObjCnt(child);
    return count;
}

int getTexturesSize() { return level ? static_cast<int>(imagesBytes(level->textures)) : 0; }

int getMaterialsSize() { return level ? static_cast<int>(materialsBytes(level->materials)) : 0; }

int getLightmapsSize() { return level ? static_cast<int>(imagesBytes(level->lightmaps)) : 0; }

bool Level::savePrep(Path path, bool references) {
    // Where the file is: the relative text names it in the resource folder
    // (where level.load reads it from) unless it starts with "/".
    const String file = imageFilePath(path.getRelative()).getAbsolute();
    prepareTexturesForSave(textures, file, references);
    prepareLightmapsForSave(lightmaps, file, references);
    for (Object* mesh : objects)
        mesh->flags = mesh->visible ? mesh->flags | OBJECT_FLAG_VISIBLE : mesh->flags & ~OBJECT_FLAG_VISIBLE;
    return true;
}

bool Level::save(Path path, bool references) {
    update();
    PreparedState before(objects, textures, lightmaps);
    savePrep(path, references);
    // Resolved against the working folder, as the name is given.
    const String file = path.getRelative();

    uint64_t offsets[SECTION_COUNT];
    offsets[SECTION_TEXTURES] = levelFileHeaderBytes;
    offsets[SECTION_MATERIALS] = offsets[SECTION_TEXTURES] + imagesBytes(textures);
    offsets[SECTION_LIGHTMAPS] = offsets[SECTION_MATERIALS] + materialsBytes(materials);
    offsets[SECTION_OBJECTS] = offsets[SECTION_LIGHTMAPS] + imagesBytes(lightmaps);
    SceneGraphNode* root = &sceneGraph.root;
    const Array<ObjectAddress> loose = looseElements(*this);
    const uint32_t objectRecords = static_cast<uint32_t>(getTotalObjCnt(root) + loose.size());
    const uint32_t counts[SECTION_COUNT] = {static_cast<uint32_t>(textures.size()),
                                            static_cast<uint32_t>(materials.size()),
                                            static_cast<uint32_t>(lightmaps.size()), objectRecords};

    // A file its own loader would refuse replaces nothing: the one there stays.
    for (const Array<TextureImage>* images : {&textures, &lightmaps})
        for (const TextureImage& image : *images) {
            const String refused = refusedPicture(image);
            if (refused.empty()) continue;
            const String message = "Could not save level file '" + file + "': the " +
                                   (images == &textures ? "texture" : "lightmap") + " '" + image.name + "' ('" +
                                   image.absolutePath + "') can not be stored: " + refused;
            logs()[logMain].write(message);
            console()->write(message);
            before.restore();
            return false;
        }

    readPixelsStoredIn(file);
    const bool saved = replaceFile(file, [&](std::ostream& out) {
        out.write(levelFileMagic, levelFileMagicBytes);
        const char reserved[levelFileReservedBytes] = {};
        out.write(reserved, levelFileReservedBytes);
        for (uint32_t count : counts) writeUint32(&out, count);
        for (uint64_t offset : offsets) writeUint32(&out, static_cast<uint32_t>(offset));

        auto imageSize = [](const TextureImage& image) { return image.size(); };
        writeTable(out, offsets[SECTION_TEXTURES], textures, imageSize);
        for (const TextureImage& image : textures) image.write(&out);
        writeTable(out, offsets[SECTION_MATERIALS], materials, [](Material* material) { return material->size(); });
        for (Material* material : materials) material->write(&out);
        writeTable(out, offsets[SECTION_LIGHTMAPS], lightmaps, imageSize);
        for (const TextureImage& image : lightmaps) image.write(&out);
        uint64_t end = writeObjectsHeader(
            root, &out, offsets[SECTION_OBJECTS] + levelFileTableEntryBytes * static_cast<uint64_t>(objectRecords));
        for (const ObjectAddress& element : loose) {
            writeUint32(&out, static_cast<uint32_t>(end));
            end += static_cast<uint64_t>(recordSize(element));
        }
        writeObjects(root, &out, 0);
        for (const ObjectAddress& element : loose) {
            storeDepth(element, 1);
            writeRecord(element, &out);
        }
        // A record that wrote other than its size, or a file too long for its
        // offsets, would be read wrongly: such a file does not replace anything.
        const std::streamoff written = out.tellp();
        return written >= 0 && static_cast<uint64_t>(written) == end && end <= UINT32_MAX;
    });
    if (!saved) {
        before.restore();
        logs()[logMain].write("Could not write level file '" + file + "'");
    }
    return saved;
}
