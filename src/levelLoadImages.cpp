// The texture, material and lightmap sections of a level file: images
// stored in the file or found on disk, materials with names unique in the
// level and slots rebased onto its textures, lightmaps uploaded at once.

#include <cstdint>
#include <string>
#include <utility>

#include "FileIo.hpp"
#include "Filters.hpp"
#include "Log.hpp"
#include "MacOs.hpp"
#include "leaks.hpp"
#include "level.hpp"
#include "levelLoad.hpp"
#include "levelLoadProgressive.hpp"
#include "levelRecordRead.hpp"
#include "material.hpp"
#include "projectDatabase.hpp"
#include "texture_image.hpp"
#include "timeingMac.hpp"

namespace {

// The file's folders and name, split at either separator.
Array<String> components(String text) {
    text.replace("/", "\\");
    return text.explode("\\");
}

bool storedSizeAllowed(const TextureImage& image) {
    return levelFileStoredSizeAllowed(image.width, image.height, image.bytesPerPixel);
}

String sizeText(const TextureImage& image) {
    return String(image.width) + " " + String(image.height) + " " + String(image.bytesPerPixel);
}

// The cube-map face each of the slots 4 to 9 is uploaded to.
constexpr unsigned int cubeFaces[6] = {
    TextureImage::facePositiveZ, TextureImage::faceNegativeZ, TextureImage::faceNegativeX,
    TextureImage::facePositiveX, TextureImage::faceNegativeY, TextureImage::facePositiveY,
};
constexpr int firstCubeSlot = SLOT_LAYER1;

// The texture is made a normal map of its own pixels. The filter gives RGB,
// so the texture takes its depth too; an image listed for scripts keeps its
// pixels, and the map gets a loaded flag of its own.
void makeNormalMap(TextureImage& image) {
    ImageData map = sobel(imageRecord(image.data, image.width, image.height, image.bytesPerPixel));
    if (!map.data) return;
    image.data = map.data;
    image.bytesPerPixel = static_cast<unsigned short>(map.bytesPerPixel);
    image.data.countLoadedFlag(LeakSite::textureImageDataLoaded);
}

}  // namespace

String similarPath(String levelRelative, String resourceFolder, String stored) {
    Array<String> level = components(levelRelative);
    Array<String> folder = components(resourceFolder);
    if (level.front() != folder.front()) {
        String folderText = resourceFolder;
        folderText.replace("/", "\\");
        levelRelative.replace("/", "\\");
        level = (folderText + levelRelative).explode("\\");
    }
    size_t common = 0;
    while (common < level.size() && common < folder.size() && level[common] == folder[common]) ++common;
    // The way from the resource folder to the level file's folder, then the
    // stored way from there, each ".." taking back the folder before it.
    Array<String> way;
    for (size_t i = common + 1; i < folder.size(); ++i) way.pushBack("..");
    for (size_t i = common; i + 1 < level.size(); ++i) way.pushBack(level[i]);
    for (const String& part : components(stored)) {
        if (part == ".." && !way.empty() && way.back() != "..")
            way.pop_back();
        else if (!part.empty() && part != ".")
            way.pushBack(part);
    }
    String path;
    for (size_t i = 0; i < way.size(); ++i) path += (i ? "/" : "") + way[i];
    return path;
}

bool LevelLoad::readStoredPixels(TextureImage& image, unsigned int k, bool lightmap) {
    const char* kind = lightmap ? "lightmap" : "texture";
    if (!storedSizeAllowed(image)) {
        logs()[logMain].write(String("bad ") + kind + " size " + sizeText(image));
        return refuse(String("bad ") + kind + " size " + sizeText(image));
    }
    const uint64_t at = file.position();
    const auto earlier = lightmap ? storedTextures.end() : storedTextures.find(at);
    if (earlier != storedTextures.end()) {
        // The same bytes as an earlier entry, so the same sizes: one array for both.
        const TextureImage& first = level.textures[earlier->second];
        image.data = first.data;
        image.dataOffset = first.dataOffset;
        image.absolutePath = first.absolutePath;
        pictureOwners.back() = earlier->second;
        level.luaUpload(&image);
        return true;
    }
    const uint64_t bytes = static_cast<uint64_t>(image.width) * image.height * image.bytesPerPixel;
    if (!file.fits(1, bytes)) return damaged(String("the pixels of a stored ") + kind + " run past its end");
    // Entries that point into one another's pixels would each get a copy.
    if (bytes > storedBytesLeft)
        return damaged(String("its stored pictures hold more pixels than the file, at ") + kind + " " + String(k));
    storedBytesLeft -= bytes;
    if (!lightmap) storedTextures[at] = k;
    image.data = PixelArray::allocate(bytes, LeakSite::textureImageData);
    if (!image.data) {
        logs()[logMain].write(String("no memory for the pixels of a stored ") + kind + " in '" + path.getAbsolute() +
                              "'");
        return refuse(String("no memory for the pixels of a stored ") + kind);
    }
    image.data.countLoadedFlag(LeakSite::textureImageDataLoaded);
    // Pixels the record cannot point back to are not read again from the file.
    image.dataOffset = file.position() <= INT32_MAX ? static_cast<int>(file.position()) : -1;
    image.absolutePath = path.getRelative();
    level.luaUpload(&image);
    if (!file.bytes(image.data.get(), bytes))
        return damaged(String("the pixels of a stored ") + kind + " cannot be read");
    return true;
}

bool LevelLoad::reuseTexture(TextureImage& image, unsigned int k) {
    bool reused = false;
    for (unsigned int j = 0; j < textureBase; ++j) {
        const TextureImage& earlier = level.textures[j];
        // The path text of a texture the level holds, whether it names an
        // image file or the level file an earlier texture's pixels are stored
        // in: this one shows the same picture, and takes the earlier one's
        // texture at the end of the load. One without a texture to give
        // leaves this one to be read as usual.
        if (earlier.absolutePath != image.absolutePath || !earlier.glNameSet()) continue;
        image.width = earlier.width;
        image.height = earlier.height;
        image.bytesPerPixel = earlier.bytesPerPixel;
        image.absolutePath = earlier.absolutePath;
        image.relativePath = earlier.relativePath;
        // Pixels stored in a level file are found again where the earlier one's are.
        image.data = earlier.data;
        image.dataOffset = earlier.dataOffset;
        image.name = earlier.name + String(k);
        pictureOwners.back() = j;
        reused = true;
    }
    if (reused) level.luaUpload(&image);
    return reused;
}

bool LevelLoad::findImageFile(TextureImage& image, bool lightmap, Path& found) {
    LogFile& log = logs()[logRenderer];
    const String& stored = image.relativePath;
    found.setAbsolute(image.absolutePath);
    if (!os()->fileExists(found)) {
        log.write(String(lightmap ? "lightmap" : "texture") + " file doesn't exist:" + image.absolutePath);
        if (!lightmap && stored.empty()) {
            log.write("Error, no relative path stored, so can't search for file");
            return refuse(String("texture file '") + image.absolutePath + "' not found");
        }
        // A lightmap that stored no way to it has only its absolute path.
        if (!stored.empty()) {
            found = Path(similarPath(path.getRelative(), os()->resourceFolder, stored));
            log.write("try to load similar file:" + found.getAbsolute());
        }
    }
    if (os()->fileExists(found)) return true;
    const ProjectDatabase& database = projectDatabase();
    const int project = database.currentProject;
    if (!database.projects.empty() && !database.projectLevels.empty() && project >= 0 &&
        static_cast<size_t>(project) < database.projects.size()) {
        const Path inProject(database.projects[project] + "/" + found.getRelative());
        if (os()->fileExists(inProject)) {
            found = inProject;
            return true;
        }
    }
    log.write("similar file doesn't exist:" + found.getAbsolute());
    return refuse(String(lightmap ? "lightmap" : "texture") + " file '" + image.absolutePath + "' not found (nor '" +
                  found.getAbsolute() + "')");
}

bool LevelLoad::loadImageFile(TextureImage& image, bool lightmap) {
    LogFile& log = logs()[logMain];
    const char* kind = lightmap ? "lightmap" : "texture";
    Path found;
    if (!findImageFile(image, lightmap, found)) return false;
    const size_t listedBefore = loadedImages.size();
    ImageData file = loadImage(found);
    if (loadedImages.size() > listedBefore)
        listed.pushBack({loadedImages.back().name, loadedImages.back().absolutePath});
    if (!file.loaded) {
        const String named = lightmap ? image.absolutePath : found.getAbsolute();
        log.write(String("could not load ") + kind + " file '" + named + "'");
        log.write("Error: " + file.error);
        return refuse(String("could not load ") + kind + " file '" + named + "': " + file.error);
    }
    // Texture code takes 3 or 4 bytes per pixel; a grey picture is widened,
    // or the load fails.
    if (!lightmap && !expandGrey(file)) {
        log.write("could not load texture file '" + found.getAbsolute() + "'");
        log.write("Error: no memory to widen the grey picture to RGB");
        return refuse("no memory to widen the grey picture of '" + found.getAbsolute() + "' to RGB");
    }
    image.width = file.width;
    image.height = file.height;
    image.data = file.data;
    image.bytesPerPixel = static_cast<unsigned short>(file.bytesPerPixel);
    image.name = file.name;
    image.absolutePath = file.absolutePath;
    image.relativePath = file.relativePath;
    if (!checkSize(image.width) || !checkSize(image.height)) {
        log.write(String("Error, non power of 2 ") + kind + " '" + image.absolutePath + "' x:" + String(image.width) +
                  " y:" + String(image.height));
        log.write("Make sure image is rgb and not grayscale");
        if (!lightmap) os()->error("Non power of 2 texture error, see log");
        return refuse(String("non power of 2 ") + kind + " '" + image.absolutePath + "' x:" + String(image.width) +
                      " y:" + String(image.height));
    }
    if (lightmap && !storedSizeAllowed(image)) {
        log.write("bad lightmap size");
        return refuse("bad lightmap size " + sizeText(image));
    }
    if (!lightmap && (image.flags & TextureImage::normalMap)) makeNormalMap(image);
    return true;
}

bool LevelLoad::materials() {
    engineTime.startTimerSingle("MATERIALS");
    LogFile& log = logs()[logMain];
    const Array<uint32_t> entries = table(SECTION_MATERIALS);
    for (uint32_t i = 0; i < entries.size(); ++i) {
        const int k = materialBase + static_cast<int>(i);
        Material& material = *level.materials[k];
        startRecord(SECTION_MATERIALS, i, entries[i]);
        file.seek(entries[i]);
        readMaterial(file, material);
        if (!file.ok()) {
            for (int& slot : material.textureSlots) slot = -1;  // never the zeros of a cut record
            return damaged("material record " + String(i) + " runs past the end of the file");
        }
        if (level.materialMap.count(material.name))
            material.name = level.materialNumbers.firstFree(
                material.name, [&](const String& name) { return level.materialMap.count(name); });
        // Stored slots index the file's textures; -1 stays empty.
        bool bad = false;
        long long slots[SLOT_COUNT];
        for (int s = 0; s < SLOT_COUNT; ++s) {
            const int stored = material.textureSlots[s];
            slots[s] = stored == -1 ? -1 : static_cast<long long>(stored) + textureBase;
            bad = bad || slots[s] < -1 || slots[s] >= static_cast<long long>(level.textureCount);
        }
        if (bad) {
            log.write("Material [" + String(i) + " - " + material.name +
                      "]points to bad texture.  There must be an error in the file.  Try rebuilding the level "
                      "(maybe it's in an old format or something)");
            String first;
            for (int s = 0; s < 6; ++s) first += String(std::to_string(slots[s])) + " ";
            log.write(first);
            for (int s = 6; s < SLOT_COUNT; ++s) log.write(String(std::to_string(slots[s])));
            log.write("TEXCNT:" + String(level.textureCount));
            // No slot of it names an image the level does not hold, until the load is taken back.
            for (int& slot : material.textureSlots) slot = -1;
            return refuse("material '" + material.name + "' points to a texture the file does not hold");
        }
        for (int s = 0; s < SLOT_COUNT; ++s) material.textureSlots[s] = static_cast<int>(slots[s]);
        bool cube = !(material.shader & 1);
        for (int s = firstCubeSlot; s < SLOT_COUNT; ++s) cube = cube && material.textureSlots[s] != -1;
        if (cube) {
            const unsigned int name = levelLoadGraphics.newTextureName();
            for (int f = 0; f < 6; ++f) {
                TextureImage& face = level.textures[material.textureSlots[firstCubeSlot + f]];
                face.flags |= cubeFaces[f];
                face.glName(name);
            }
        }
        level.materialMap[material.name] = &material;
        level.materialPositions()[material.name] = k;
        updateProgressBar();
    }
    log.write("MATERIALS:" + String(engineTime.getTimerSingle("MATERIALS")));
    return true;
}

bool LevelLoad::readImage(TextureImage& image, unsigned int k, uint32_t i, uint32_t at, bool lightmap) {
    const char* kind = lightmap ? "lightmap" : "texture";
    startRecord(lightmap ? SECTION_LIGHTMAPS : SECTION_TEXTURES, i, at);
    if (!lightmap) textureRecords.pushBack(at);
    file.seek(at);
    readTextureImageHead(file, image);
    if (!file.ok()) return damaged(String(kind) + " record " + String(i) + " runs past the end of the file");
    if (!lightmap) pictureOwners.pushBack(k);
    if (!image.external) {
        // Named after the level file; a texture's stored pixels are found again through it.
        image.name = fileName + (lightmap ? "KX" : "") + String(k);
        if (!lightmap) image.relativePath = path.getRelative();
        if (!readStoredPixels(image, k, lightmap)) return false;
    } else if ((lightmap || !reuseTexture(image, k)) && !loadImageFile(image, lightmap)) {
        return false;
    }
    if (lightmap) {
        if (!levelLoadGraphics.upload(image)) {
            logs()[logMain].write("error loading lightmap texture " + String(i));
            return refuse("error loading lightmap texture " + String(i));
        }
        image.releasePixels();
    }
    return true;
}

bool LevelLoad::images(int section) {
    const bool lightmap = section == SECTION_LIGHTMAPS;
    const String timer = lightmap ? "LIGHTMAPS" : "TEXTURES";
    engineTime.startTimerSingle(timer);
    const Array<uint32_t> entries = table(section);
    for (uint32_t i = 0; i < entries.size(); ++i) {
        const unsigned int k = (lightmap ? lightmapBase : textureBase) + i;
        // Read aside and put in its place afterwards: registering the image for scripts runs them
        // (a metamethod on image, a finalizer), and an image they add to the level moves the list.
        TextureImage image = lightmap ? level.lightmaps[k] : level.textures[k];
        const auto putBack = [&] { (lightmap ? level.lightmaps[k] : level.textures[k]) = std::move(image); };
        bool read = false;
        try {
            read = readImage(image, k, i, entries[i], lightmap);
        } catch (...) {
            // Its name, which an image entry may carry already, goes with the level's image.
            putBack();
            throw;
        }
        putBack();
        if (!read) return false;
        updateProgressBar();
    }
    logs()[logMain].write(timer + ":" + String(engineTime.getTimerSingle(timer)));
    return true;
}
