#pragma once

// One run of Level::load on a level file, stage by stage: the header, the
// texture, material and lightmap sections, the object section and the end.
// Each stage answers false when the load fails, with the reason and the
// record it was reading; takeBack then takes away all the load brought.
// Shared by the loader's source files only.

#include <cstdint>
#include <fstream>
#include <map>
#include <utility>

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "ObjectAddress.hpp"
#include "elementHolders.hpp"
#include "levelFile.hpp"
#include "levelFileReader.hpp"
#include "os.h"

class Level;
class Object;
class SceneGraphNode;
class TextureImage;

// The deepest an object record may hang in the scene graph. The graph is
// walked by recursion (drawing, saving, freeing), so a file nesting records
// without end would run the stack out; far deeper than any level needs.
constexpr uint32_t levelFileDepthLimit = 1024;
// The most envelope weights a mesh of a level file may have: its table holds
// one per vertex and envelope (256 MiB at this limit), so a file with many of
// both would ask for far more memory than it holds bytes.
constexpr uint64_t levelFileWeightLimit = uint64_t(1) << 26;

class LevelLoad {
public:
    // Opens the file named by the path's absolute form, and notes what the
    // level holds before the load.
    LevelLoad(Level& level, const Path& path);

    // Opens the file, stores the path, reads and accepts the magic and the
    // header, and grows the level's arrays by the file's counts.
    bool header();
    // The texture or the lightmap section: images stored in the file or
    // found on disk; lightmaps are uploaded at once.
    bool images(int section);
    bool materials();
    bool objects();
    bool endPhase();
    // After a failure: everything the load brought into the level goes (its
    // elements, materials, textures and lightmaps, the images it listed for
    // scripts), the level's file and counts are as before, and the level's
    // loadFailure and the main log say what was wrong and where.
    void takeBack();
    // Notes why the load fails (the first reason given) and answers false.
    bool refuse(const String& reason);

    int version = 0;

private:
    Level& level;
    Path path;
    // The level as it was, put back by takeBack.
    Path pathBefore;
    int objectCountBefore;
    unsigned int textureCountBefore, lightmapCountBefore;
    int materialCountBefore;
    Object* waterBefore;
    // The elements this load made, in order; the images its reading of image
    // files listed for scripts, by name and file.
    Array<ObjectAddress> made;
    Array<std::pair<String, String>> listed;
    // The nodes of the level that a node of this load took the name of in
    // the graph's name map (names of cameras and curves may repeat), with
    // the element each stands for.
    struct DisplacedName {
        String name;
        SceneGraphNode* node;
        const void* element;
    };
    Array<DisplacedName> displacedNames;
    // What a script removes while the load runs (a create call) leaves the
    // lists above, and the water mesh to put back: a take-back afterwards
    // reaches only what still exists.
    class Removals : public ElementHolder {
    public:
        explicit Removals(LevelLoad& load) : load(load) {}
        ~Removals() = default;
        void letGo(const void* element) override;
        // The level being read is not destroyed meanwhile, and a level that
        // stops being the current one keeps its elements.
        void letGoOfLevel(const Level&) override {}
        // Off while the load takes back what it made.
        bool listening = true;

    private:
        LevelLoad& load;
    };
    Removals removals{*this};
    // Why the load fails, and the record being read then ("texture record 2 at byte 300").
    String failure;
    String reading;
    std::ifstream stream;
    LevelFileReader file;
    uint32_t counts[SECTION_COUNT] = {0, 0, 0, 0};
    uint32_t offsets[SECTION_COUNT] = {0, 0, 0, 0};
    // What the level held before this load: the file's indices are rebased by these.
    unsigned int textureBase = 0;
    int materialBase = 0;
    unsigned int lightmapBase = 0;
    // The level file's name without folder and extension.
    String fileName;
    // What the pictures stored in the file may still take: a load never
    // allocates more for them than the file holds.
    uint64_t storedBytesLeft = 0;
    // Textures of this load whose pixels are stored in the file, by where
    // their pixels start; entries that point at the same bytes share the
    // first one's pixel array and, at the end, its texture.
    std::map<uint64_t, unsigned int> storedTextures;
    // Where each texture record of this load begins.
    Array<uint32_t> textureRecords;
    // Per texture of this load, the level's index of the texture whose
    // picture it shows: its own, the first one's that read the same stored
    // bytes, or the earlier texture's it reuses.
    Array<unsigned int> pictureOwners;

    // A file that does not hold what its numbers say: one main-log line; false.
    bool damaged(const String& what);
    // The record about to be read, for the reason of a failure.
    void startRecord(int section, uint32_t i, uint32_t at);
    // The section's offset table, once its entries were tested to lie in the file.
    Array<uint32_t> table(int section);

    // Image files of textures and lightmaps.
    bool findImageFile(TextureImage& image, bool lightmap, Path& found);
    bool loadImageFile(TextureImage& image, bool lightmap);
    // Stored pixels: sizes checked, array made (or a texture's shared with
    // the entry that read the same bytes before), pixels read.
    bool readStoredPixels(TextureImage& image, unsigned int k, bool lightmap);
    bool reuseTexture(TextureImage& image, unsigned int k);
    // Texture or lightmap k of the level, record i of its section, whose head lies at at in the
    // file: its head read into image, then its pixels (or file).
    bool readImage(TextureImage& image, unsigned int k, uint32_t i, uint32_t at, bool lightmap);
};

// The way from the resource folder to an image file whose stored relative
// path leads there from the level file's folder: the level's relative path
// and the resource folder are both split at "\" or "/" and their common
// leading folders drop; ".." for each folder left in the resource folder's
// path, the level's folders left, then the stored path, each of its ".."
// taking back the folder before it; joined with "/".
String similarPath(String levelRelative, String resourceFolder, String stored);
