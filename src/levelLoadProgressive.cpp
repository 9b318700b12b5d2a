// Level::load: the entry and its exits, the header of a level file, the
// progress of a load and its end.

#include "levelLoadProgressive.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "Clock.hpp"
#include "FileIo.hpp"
#include "Log.hpp"
#include "MacOs.hpp"
#include "conf.hpp"
#include "gl.hpp"
#include "level.hpp"
#include "levelFileIndex.hpp"
#include "levelLoad.hpp"
#include "levelRecordRead.hpp"
#include "material.hpp"
#include "objects.hpp"
#include "script.hpp"
#include "texture.hpp"
#include "timeingMac.hpp"

namespace {

// The smallest record of each section, in the order of the header's counts.
uint64_t smallestRecord(int section, int version) {
    switch (section) {
        case SECTION_MATERIALS:
            return materialRecordMinBytes;
        case SECTION_OBJECTS:
            return version == 2 ? objectRecordMinBytesVersion2 : objectRecordMinBytesVersion1;
        default:
            return textureImageRecordMinBytes;
    }
}

// Runs update with the level being loaded as the current one. A script's
// loadProgress or create call may have made another level current, and an
// update files a mesh in the current level's collide and physics lists and
// publishes a material in its mat table: the mesh would stay in the other
// level's list after its own level removed it. No script may change the
// levels meanwhile (a metamethod that the publishing runs): it is engine work.
template <class Update>
void asCurrentLevel(Level& loading, Update update) {
    Level* const current = level;
    const EngineWork working;
    level = &loading;
    update();
    level = current;
}

}  // namespace

LoadProgress loadProgress;

int progressTotal(unsigned int t, unsigned int m, unsigned int l, unsigned int o) {
    const float all = std::trunc(static_cast<float>(o) + static_cast<float>(m) + 2.0f * static_cast<float>(t) +
                                 static_cast<float>(l) + 1.0f + static_cast<float>(t));
    const float withMaterials = std::trunc(all + 0.2f * static_cast<float>(m));
    const float total = std::trunc(withMaterials + 0.2f * static_cast<float>(o));
    return total < static_cast<float>(INT_MAX) ? static_cast<int>(total) : INT_MAX;
}

void updateProgressBar() {
    LoadProgress& p = loadProgress;
    ++p.currentPacket;
    if (p.currentSkip < p.skip) {
        ++p.currentSkip;
        return;
    }
    p.currentSkip = 0;
    if (!conf || !conf->loadProgressive) return;
    // The script hears of every fifth step; the screen is shown only as often as
    // a picture can be seen, and a skipped step is neither cleared nor swapped.
    const uint64_t now = microsecondClock();
    const bool show = !p.screenShown || now - p.screenShownAt >= progressScreenMicroseconds;
    if (show) levelLoadGraphics.clearScreen();
    const float fraction = static_cast<float>(p.currentPacket) / static_cast<float>(p.totalPackets);
    // Scripts have always been given the fraction to six significant digits.
    //: callback.loadProgress(fraction): while level.load reads a level with engine.loadProgressive on, called every
    //:   fifth step of the load with the share done (number, 0 to 1; a small level may not call it at all); the 2D
    //:   panels are drawn after it, so a panel can show the progress. Until the file is read (before the create calls)
    //:   nothing of the level being loaded can be removed or renamed (level.delete, level.rename, material.delete,
    //:   texture.delete, lightmap.delete say so on the console), and until the load ends the level cannot be deleted.
    callGlobalHook("loadProgress", std::strtod(String(fraction).c_str(), nullptr));
    if (!show) return;
    levelLoadGraphics.showScreen();
    p.screenShown = true;
    p.screenShownAt = now;
}

bool Level::load(Path path) {
    // A load that a script starts from another load's progress or create
    // call: the other load goes on afterwards, with its own count of steps.
    // What the load changes is put back however it ends: a Lua error (the Lua heap run out in a
    // publication) leaves it as an exception, and a flag left set would stop every later frame's
    // perframe().
    struct Restore {
        const bool inner = currentlyLoading;
        const LoadProgress outer = loadProgress;
        ~Restore() {
            currentlyLoading = inner;
            if (inner) {
                loadProgress.totalPackets = outer.totalPackets;
                loadProgress.currentPacket = outer.currentPacket;
            }
        }
    } restore;
    currentlyLoading = true;
    loadProgress.totalPackets = 0;
    loadProgress.currentPacket = 0;
    engineTime.startTimerSingle("TOTALLOAD");
    bool loaded = false;
    const Counting running(loadsRunning);
    loadFailure.clear();
    if (path.getExtension() == "obj") {
        try {
            loaded = loadObj(path);
        } catch (const std::bad_alloc&) {
            logs()[logMain].write("out of memory loading level file '" + path.getAbsolute() + "'");
        }
        return loaded;
    }
    LevelLoad run(*this, path);
    try {
        bool read = false;
        {
            const Counting reading(fileReads);
            read = run.header() && run.images(SECTION_TEXTURES) && run.materials() && run.images(SECTION_LIGHTMAPS) &&
                   run.objects();
        }
        loaded = read && run.endPhase();
    } catch (const std::bad_alloc&) {
        // A file that asks for more than memory holds fails like a damaged
        // one, and the engine goes on.
        logs()[logMain].write("out of memory loading level file '" + path.getAbsolute() + "'");
        run.refuse("out of memory");
    } catch (...) {
        // A Lua error outside a protected call (the Lua heap run out in a
        // publication) goes on to the script that started the load, after
        // the level is put back as it was.
        run.refuse("a Lua error");
        run.takeBack();
        throw;
    }
    if (!loaded) run.takeBack();
    return loaded;
}

// A pipe is not opened (an empty name opens nothing): opening it would wait for a writer.
LevelLoad::LevelLoad(Level& level, const Path& path)
    : level(level),
      path(path),
      pathBefore(level.path),
      objectCountBefore(level.objectCount),
      textureCountBefore(level.textureCount),
      lightmapCountBefore(level.lightmapCount),
      materialCountBefore(level.materialCount),
      waterBefore(level.water),
      stream(isPipe(path.getAbsolute()) ? String() : path.getAbsolute(), std::ios::binary),
      file(&stream),
      textureBase(static_cast<unsigned int>(level.textures.size())),
      materialBase(static_cast<int>(level.materials.size())),
      lightmapBase(static_cast<unsigned int>(level.lightmaps.size())) {}

bool LevelLoad::damaged(const String& what) {
    logs()[logMain].write("level file '" + path.getAbsolute() + "' is damaged: " + what);
    return refuse("damaged: " + what);
}

bool LevelLoad::refuse(const String& reason) {
    if (failure.empty()) failure = reason.empty() ? String("refused") : reason;
    return false;
}

void LevelLoad::startRecord(int section, uint32_t i, uint32_t at) {
    static const char* const kinds[SECTION_COUNT] = {"texture", "material", "lightmap", "object"};
    reading = String(kinds[section]) + " record " + String(i) + " at byte " + String(at);
}

void LevelLoad::Removals::letGo(const void* element) {
    // Allocates nothing: it runs inside a removal, which memory running out would cut short.
    if (!listening) return;
    Array<ObjectAddress>& made = load.made;
    made.erase(std::remove_if(made.begin(), made.end(), [&](const ObjectAddress& e) { return e.pointer == element; }),
               made.end());
    Array<DisplacedName>& displaced = load.displacedNames;
    displaced.erase(std::remove_if(displaced.begin(), displaced.end(),
                                   [&](const DisplacedName& d) { return d.element == element; }),
                    displaced.end());
    if (load.waterBefore == element) load.waterBefore = nullptr;
}

void LevelLoad::takeBack() {
    // The taking away tells the holders, this load's among them: it has no more to hear.
    removals.listening = false;
    level.takeAway(made, static_cast<size_t>(materialBase), textureBase, lightmapBase);
    for (size_t i = displacedNames.size(); i-- > 0;)
        level.sceneGraph.enterName(displacedNames[i].name, displacedNames[i].node);
    // The images the reading of image files listed for scripts, each the last of its name and file.
    for (size_t i = listed.size(); i-- > 0;) {
        for (size_t k = loadedImages.size(); k-- > 0;) {
            if (loadedImages[k].name != listed[i].first || loadedImages[k].absolutePath != listed[i].second) continue;
            loadedImages.erase(static_cast<int>(k));
            break;
        }
        refreshImageEntry(listed[i].first);
    }
    level.path = pathBefore;
    level.objectCount = objectCountBefore;
    level.textureCount = textureCountBefore;
    level.lightmapCount = lightmapCountBefore;
    level.materialCount = materialCountBefore;
    if (std::find(level.objects.begin(), level.objects.end(), waterBefore) != level.objects.end())
        level.water = waterBefore;
    level.loadFailure = (failure.empty() ? String("refused") : failure) + (reading.empty() ? "" : " (" + reading + ")");
    logs()[logMain].write("could not load level file '" + path.getAbsolute() + "': " + level.loadFailure +
                          "; the level is as it was");
}

bool LevelLoad::header() {
    LogFile& log = logs()[logMain];
    if (!stream.is_open()) {
        log.write("Could not open file: '" + path.getAbsolute() + "'");
        return refuse("the file cannot be opened");
    }
    level.path = path;
    char magic[levelFileMagicBytes + 1] = {0, 0, 0, 0, 0};
    for (int i = 0; i < levelFileMagicBytes; ++i) magic[i] = static_cast<char>(file.u8());
    levelLoadGraphics.loadingScreen(level);
    version = levelFileVersion(magic);
    if (!version || path.getExtension() != levelFileExtension) {
        log.write(String("unknown level format :") + magic);
        return refuse(String("unknown level format :") + magic);
    }
    log.write(version == 2 ? "VERSION:2" : "VERSION:1");
    readSectionHeader(file, counts, offsets);
    if (!file.ok()) return damaged("the header is cut short");
    // Nothing grows before every table and its smallest records fit the file.
    for (int section = 0; section < SECTION_COUNT; ++section) {
        const uint64_t bytes = file.fileBytes();
        if (!sectionTableFits(bytes, offsets[section], counts[section]) ||
            counts[section] > bytes / smallestRecord(section, version))
            return damaged(String("the ") + levelFileSectionName(section) + " count " + String(counts[section]) +
                           " does not fit the file");
    }

    fileName = path.getFilenameNoExtension();
    storedBytesLeft = file.fileBytes();
    const uint32_t t = counts[SECTION_TEXTURES], m = counts[SECTION_MATERIALS], l = counts[SECTION_LIGHTMAPS],
                   o = counts[SECTION_OBJECTS];
    level.textureCount += t;
    level.textures.resize(level.textures.size() + t);
    log.write("textureCount:" + String(t));
    level.materialCount += static_cast<int>(m);
    for (uint32_t i = 0; i < m; ++i) {
        // Held until the list holds it: the list may find memory run out.
        std::unique_ptr<Material> material(new Material);
        level.materials.push_back(material.get());
        material.release();
    }
    log.write("materialcount:" + String(m));
    level.lightmapCount += l;
    level.lightmaps.resize(level.lightmaps.size() + l);
    log.write("lightmapCount:" + String(l));
    level.objectCount += static_cast<int>(o);
    log.write("objectcount:" + String(o));
    loadProgress.totalPackets = progressTotal(t, m, l, o);
    updateProgressBar();
    return true;
}

Array<uint32_t> LevelLoad::table(int section) { return readSectionTable(file, offsets[section], counts[section]); }

bool LevelLoad::endPhase() {
    engineTime.startTimerSingle("ENDFUNCTS");
    // What the updates below bring in line: the meshes and materials of this
    // load, held so that one a script removes meanwhile (from a progress step
    // or a create function) is passed over. The level's other meshes and
    // materials were brought in line by their own load or add and are kept so
    // by the frame's update: updating them again changes nothing, and would
    // make a load cost what the level holds.
    Array<HeldAddress> loadedMeshes, loadedMaterials;
    for (const ObjectAddress& element : made)
        if (element.type == OBJECT_MESH) loadedMeshes.pushBack(HeldAddress(element));
    for (size_t k = static_cast<size_t>(materialBase); k < level.materials.size(); ++k)
        loadedMaterials.pushBack(HeldAddress(ObjectAddress(OBJECT_MATERIAL, level.materials[k])));
    // The textures are made first: the one step of the end that can fail
    // comes before any script runs, so that a failed load can be taken back
    // whole.
    // A texture of this load whose image file an earlier texture already
    // holds takes that texture's name, and so does one whose stored picture
    // an earlier entry of the file points at too, or one that reuses an
    // earlier texture; the others are made now and give up their pixels.
    for (uint32_t k = 0; k < counts[SECTION_TEXTURES]; ++k) {
        const size_t i = textureBase + k;
        if (i >= level.textures.size()) break;
        TextureImage& image = level.textures[i];
        bool shared = false;
        for (size_t j = 0; j <= textureBase && j < level.textures.size(); ++j) {
            const TextureImage& other = level.textures[j];
            if (j == i || !other.external || other.absolutePath != image.absolutePath) continue;
            image.glName(other.glName());
            shared = true;
        }
        // A cube face keeps its own texture: a face is not a plain texture, nor the other way round.
        const size_t owner = k < pictureOwners.size() ? pictureOwners[k] : i;
        if (!shared && owner != i && !image.cubeFace() && !level.textures[owner].cubeFace() &&
            level.textures[owner].glNameSet()) {
            image.glName(level.textures[owner].glName());
            shared = true;
        }
        if (!shared) {
            // A picture that the upload of another entry released (a cube
            // face beside a plain texture) is read back from the file.
            if (!image.holdsPixels()) image.load();
            if (!levelLoadGraphics.upload(image)) {
                if (k < textureRecords.size()) startRecord(SECTION_TEXTURES, k, textureRecords[k]);
                return refuse("the texture of '" + image.name + "' could not be made");
            }
            image.releasePixels();
        }
        updateProgressBar();
    }

    for (const ObjectAddress& element : made) level.keepNaming(element);
    level.resolveChains();
    level.resolveNaming();

    // Every mesh of the level with a script name, those of earlier loads
    // too, as the list stands now: a function may remove a mesh (passed over
    // then) or load more into the level (whose own end calls the new ones).
    Array<HeldAddress> scripted;
    for (const HeldAddress& element : level.namingElements)
        if (element && element->type == OBJECT_MESH && !static_cast<Object*>(element->pointer)->scriptName.empty())
            scripted.pushBack(element);
    for (const HeldAddress& mesh : scripted) {
        if (!mesh) continue;
        // A copy: the function may remove the mesh.
        const String name = static_cast<Object*>(mesh->pointer)->scriptName;
        callGlobalFunction(name, "create");
    }
    if (!level.cameras.empty()) level.useCamera(level.cameras[0]);

    size_t updated = 0;
    for (const HeldAddress& mesh : loadedMeshes) {
        if (!mesh) continue;
        asCurrentLevel(level, [&] { static_cast<Object*>(mesh->pointer)->update(); });
        if (++updated % 4 == 0) updateProgressBar();
    }
    updated = 0;
    for (const HeldAddress& held : loadedMaterials) {
        if (!held) continue;
        asCurrentLevel(level, [&] {
            Material* material = static_cast<Material*>(held->pointer);
            material->update();
            // Every material of a loaded level has its mat entry, also one
            // that no mesh counts as a user of (a mirror's, a static mesh's).
            if (!material->uploaded) {
                level.luaUpload(material);
                material->uploaded = true;
            }
        });
        if (++updated % 4 == 0) updateProgressBar();
    }
    levelLoadGraphics.applyTextureLevel();
    engineTime.skipNextFrame();
    LogFile& log = logs()[logMain];
    log.write("ENDFUNCTS:" + String(engineTime.getTimerSingle("ENDFUNCTS")));
    log.write("TOTALLOAD:" + String(engineTime.getTimerSingle("TOTALLOAD")));
    if (version == 1 && conf) conf->sceneGraph = false;
    return true;
}
