// Reading a level file into a level: acceptance and header, images stored
// or searched for on disk, materials and lightmaps, object records of every
// kind with their names, tree, render lists and Lua entries, and files that
// do not hold what their numbers say.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FileIo.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "curve.hpp"
#include "editor.hpp"
#include "ikchain.hpp"
#include "image_test_support.hpp"
#include "level.hpp"
#include "levelFileIndex.hpp"
#include "levelLoad.hpp"
#include "levelLoadProgressive.hpp"
#include "level_describe.hpp"
#include "level_load_support.hpp"
#include "light.hpp"
#include "material.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "script_test_support.hpp"

using leveltest::Bytes;
using leveltest::File;
using leveltest::Head;
using leveltest::head;
using leveltest::Loading;
using leveltest::uploads;

namespace {

// Finds the text anywhere in the log, not as a whole line, so a short pattern also matches a
// longer entry: "objectcount:1" would be found in "objectcount:12" too. Patterns have to be
// specific enough for the case that uses them.
bool has(const std::string& log, const std::string& line) { return log.find(line) != std::string::npos; }

// A mesh record of one triangle with material 0.
std::string mesh(int version, Head h) {
    // Kind and count are overwritten whatever the caller's head says, since the body below is
    // fixed at three vertices and the count must agree with it.
    h.kind = RECORD_MESH;
    h.count = 3;
    // The default of -1 becomes 0, so a file using this helper needs at least one material record.
    // A test that wants a mesh with no material has to build its record with leveltest::object
    // instead.
    if (h.material == -1) h.material = 0;
    // The first vertex alone gets a key of its own, 7, and texture coordinates that are neither 0
    // nor 1, so that a test can tell it from the others. A version-1 vertex has no key field and
    // the 7 is dropped.
    return leveltest::object(version, h,
                             leveltest::vertex(version, 0, 0, 0, 0.25f, 0.5f, 7) +
                                 leveltest::vertex(version, 1, 0, 0, 1, 0) + leveltest::vertex(version, 0, 1, 0, 0, 1));
}

// Saves an image of one flat colour under the resource folder, making the folders on the way. The
// assertion inside leaves only this helper when it fails; the calling test runs on and then misses
// the file.
void writeBmp(const std::string& relative, int width, int height) {
    // Every byte is 90. NormalMapFlagFiltersTheTexture relies on the image being flat, because
    // only then does each filtered pixel point straight up.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3, 90);
    const std::string file = scripttest::resources() + relative;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    Path path;
    path.setAbsolute(file);
    ASSERT_TRUE(saveImage(path, imagetest::record(pixels, width, height, 3)));
}

SceneGraphNode* child(SceneGraphNode* node, size_t i) { return node->children.at(i); }

}  // namespace

// Each case writes a file under its own name and loads it into a fresh level. The names vary only
// in extension and the contents only in magic or length, so a refusal can be traced to one of the
// three.
TEST(LevelLoad, AcceptsLevelFilesByMagicAndExactExtension) {
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
        const char* line;
    };
    // A File without records is nothing but a header, and it loads. Replacing the fourth character
    // of its magic, the version digit, turns KXL2 into KXL3 and leaves all else valid.
    const std::string good = File().bytes();
    std::string wrongDigit = good;
    wrongDigit[3] = '3';
    // The extension is compared with its case, so .KXL is refused even with a good magic, and the
    // message then shows a magic that is itself fine. The cut case keeps 200 bytes, enough for the
    // magic but not for the whole header.
    const Case cases[] = {
        {"empty.kxl", good, true, "VERSION:2"},
        {"old.kxl", File(1).bytes(), true, "VERSION:1"},
        {"digit.kxl", wrongDigit, false, "unknown level format :KXL3"},
        {"capitals.KXL", good, false, "unknown level format :KXL2"},
        {"other.lvl", good, false, "unknown level format :KXL2"},
        {"short.kxl", "KX", false, "unknown level format :KX"},
        {"cut.kxl", good.substr(0, 200), false, "is damaged: the header is cut short"},
    };
    for (const Case& c : cases) {
        Loading l;
        EXPECT_EQ(l.load(c.name, c.bytes), c.loads) << c.name;
        // The flag must be down after a refusal as well as after a success, so every way out of
        // the load has to clear it.
        EXPECT_FALSE(currentlyLoading) << c.name;
        // A refused file leaves the level's file as it was.
        EXPECT_EQ(l.scene.path.getRelative(), c.loads ? c.name : "");
        EXPECT_TRUE(has(l.mainLog(), c.line)) << c.name << ":\n" << l.mainLog();
    }
    // A file that is not there never gets as far as the magic: the log names its full path, while
    // loadFailure holds the short reason without it.
    Loading l;
    EXPECT_FALSE(l.scene.load(Path("missing.kxl")));
    EXPECT_FALSE(currentlyLoading);
    EXPECT_TRUE(has(l.mainLog(), "Could not open file: '" + scripttest::resources() + "missing.kxl'"));
    EXPECT_EQ(l.scene.loadFailure, "the file cannot be opened");
}

TEST(LevelLoad, HeaderCountsAndProgress) {
    Loading l;
    File file;
    // One texture, one material and one object make three record steps. With one step for the
    // header and one for the texture's name at the end, that gives the 5 expected below.
    file.texture(leveltest::storedImage(2, 2, 3)).materialRecord(leveltest::material("m", {0}));
    file.objectRecord(mesh(2, head(RECORD_MESH, "box")));
    ASSERT_TRUE(l.load(file));
    for (const char* line : {"VERSION:2", "textureCount:1", "materialcount:1", "lightmapCount:0", "objectcount:1",
                             "TEXTURES:", "MATERIALS:", "LIGHTMAPS:", "OBJECTS:"})
        EXPECT_TRUE(has(l.mainLog(), line)) << line;
    EXPECT_EQ(l.scene.objectCount, 1);
    // The total is compared with progressTotal itself, called with the counts in file order:
    // textures, materials, lightmaps, objects. What that function returns for given counts is
    // pinned down by the last three checks.
    EXPECT_EQ(loadProgress.totalPackets, progressTotal(1, 1, 0, 1));
    // The header, one step per record, and one per texture given its name at the end.
    EXPECT_EQ(loadProgress.currentPacket, 5);

    EXPECT_EQ(progressTotal(0, 0, 0, 0), 1);
    EXPECT_EQ(progressTotal(2, 5, 0, 10), 25);
    EXPECT_EQ(progressTotal(0, 4, 0, 4), 9);  // 9.8 is cut twice; unrounded the sum would be 10.6
}

// Everything a file brings is numbered from 0 within the file, while the level may already hold
// some of the same kind. The test checks that names, slots and counts are shifted by what was
// there before.
TEST(LevelLoad, StoredTexturesAndMaterialsAppendToTheLevel) {
    Loading l;
    // The count and the array are set together because the new indices must start behind both.
    // With three textures held, the file's textures 0 and 1 become 3 and 4, which also shows in
    // the names forest3 and forest4.
    l.scene.textureCount = 3;
    l.scene.textures.resize(3);
    // Both "wood" and "wood0" are taken, so the file's "wood" has to pass over the number 0 and
    // ends as "wood1". Array, map and count are filled alike, as a load would leave them.
    for (const char* name : {"wood", "wood0"}) {
        l.scene.materials.push_back(new Material);
        l.scene.materials.back()->name = name;
        l.scene.materialMap[name] = l.scene.materials.back();
        l.scene.materialCount++;
    }
    File file;
    file.texture(leveltest::storedImage(2, 2, 3, 5)).texture(leveltest::storedImage(2, 1, 4, 6));
    // Slot 1 holds the file's texture 1 and is moved to 3 + 1 = 4. The empty slot 0 must stay -1;
    // shifted like an index it would become 2 and point at a texture.
    file.materialRecord(leveltest::material("wood", {-1, 1}));
    const std::string bytes = file.bytes();
    ASSERT_TRUE(l.load("forest.kxl", bytes));

    ASSERT_EQ(l.scene.textures.size(), 5u);
    EXPECT_EQ(l.scene.textureCount, 5u);
    const TextureImage& third = l.scene.textures[3];
    EXPECT_EQ(third.name, "forest3");
    EXPECT_EQ(l.scene.textures[4].name, "forest4");
    EXPECT_FALSE(third.external);
    EXPECT_EQ(third.absolutePath, "forest.kxl");
    EXPECT_EQ(third.relativePath, "forest.kxl");
    EXPECT_EQ(uploads().count, 2);
    EXPECT_FALSE(third.holdsPixels());  // released once uploaded
    // The pixels are gone from memory by now, so the offset is what still leads to them. It must
    // point at the first pixel byte, past the record's head: 2 x 2 x 3 = 12 bytes of value 5
    // follow.
    ASSERT_GT(third.dataOffset, 0);
    EXPECT_EQ(bytes.substr(third.dataOffset, 12), std::string(12, '\5'));
    // The upload record keeps only the last image's first pixel. It shows the second texture, four
    // bytes of value 6, so textures are uploaded in file order.
    EXPECT_EQ(uploads().pixel, (std::vector<unsigned char>{6, 6, 6, 6}));
    EXPECT_EQ(scripttest::eval("image.forest4.bytesPerPixel"), "4");

    ASSERT_EQ(l.scene.materials.size(), 3u);
    const Material& wood = *l.scene.materials[2];
    EXPECT_EQ(wood.name, "wood1");
    EXPECT_EQ(wood.textureSlots[0], -1);
    EXPECT_EQ(wood.textureSlots[1], 4);
    EXPECT_EQ(l.scene.materialMap["wood1"], &wood);
    EXPECT_EQ(l.scene.materialPositions()["wood1"], 2);
    EXPECT_EQ(l.scene.materialCount, 3);
}

// Each search for a free name goes on from where the last one for the same
// stored name stopped, past a name the level held before.
TEST(LevelLoad, MaterialsOfOneNameTakeEachTheNextFreeNumber) {
    Loading l;
    l.scene.materials.push_back(new Material);
    l.scene.materials.back()->name = "m0";
    l.scene.materialMap["m0"] = l.scene.materials.back();
    l.scene.materialCount++;
    File file;
    // Traced against the held "m0": the first m is free and keeps its name, the second passes m0
    // and takes m1, the third takes m2. The stored "m0" is taken, so a 0 is added to the whole
    // name, which makes "m00" and not "m1".
    for (const char* name : {"m", "m", "m", "m0"}) file.materialRecord(leveltest::material(name, {}));
    ASSERT_TRUE(l.load(file));
    std::vector<std::string> names;
    for (const Material* material : l.scene.materials) names.push_back(material->name.c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"m0", "m", "m1", "m2", "m00"}));
}

TEST(LevelLoad, MaterialSlotOutsideTheTexturesFailsTheLoad) {
    Loading l;
    File file;
    // The file holds one texture, so slot value 0 is the last valid one and 1 is the first
    // outside. The -1 before them is an empty slot and must not count as a bad index.
    file.texture(leveltest::storedImage(2, 2, 3)).materialRecord(leveltest::material("m", {-1, 0, 1}));
    EXPECT_FALSE(l.load(file));
    // The texture record was read without error before the material failed, yet it may not stay:
    // the load takes back everything it added, not just the record at fault.
    EXPECT_TRUE(l.scene.materials.empty() && l.scene.textures.empty());  // taken back whole
    EXPECT_TRUE(l.scene.materialMap.empty());
    const std::string log = l.mainLog();
    EXPECT_TRUE(has(log,
                    "Material [0 - m]points to bad texture.  There must be an error in the file.  Try rebuilding "
                    "the level (maybe it's in an old format or something)"));
    // The log lists the first six slots of the ten as the file numbers them, then the texture
    // count they were checked against, so the bad entry can be picked out by eye.
    EXPECT_TRUE(has(log, "-1 0 1 -1 -1 -1 \n"));
    EXPECT_TRUE(has(log, "TEXCNT:1"));
}

TEST(LevelLoad, SixFaceSlotsMakeOneCubeMap) {
    // The same six faces are loaded under both shader values. With 0 they become a cube map; with
    // 1 they stay six separate images, although the slots are filled in the same way.
    for (uint32_t shader : {0u, 1u}) {
        Loading l;
        File file;
        for (int i = 0; i < 6; ++i) file.texture(leveltest::storedImage(2, 2, 3));
        // The faces sit in slots 4 to 9, the last six of the ten; the four before them are left
        // empty so that nothing else refers to these textures.
        file.materialRecord(leveltest::material("sky", {-1, -1, -1, -1, 0, 1, 2, 3, 4, 5}, shader));
        ASSERT_TRUE(l.load(file));
        // Each face is marked by a bit of its own, in slot order, so the flag of face i is 1
        // shifted left by i: the third face gets 4.
        const unsigned int faces[6] = {1, 2, 4, 8, 16, 32};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(l.scene.textures[i].flags, shader ? 0 : faces[i]) << i;
            // The six faces share one name; other images are named one by one at the end.
            EXPECT_EQ(l.scene.textures[i].glName() == 77u, !shader) << i;
        }
    }
}

TEST(LevelLoad, StoredImagesOfImpossibleSizesFail) {
    struct Case {
        int section;
        int width, height, bytesPerPixel;
        const char* line;
    };
    // Each case breaks one field and keeps the others plausible: a width that is too large, a
    // depth of two bytes, a negative height. Textures and lightmaps report under different words,
    // so both sections are covered.
    const Case cases[] = {
        {SECTION_TEXTURES, 4096, 16, 3, "bad texture size 4096 16 3"},
        {SECTION_TEXTURES, 16, 16, 2, "bad texture size 16 16 2"},
        {SECTION_LIGHTMAPS, 16, -1, 3, "bad lightmap size 16 -1 3"},
    };
    for (const Case& c : cases) {
        Loading l;
        File file;
        // The record ends right after its size, with no pixels behind it. The size must therefore
        // be judged before any pixel is read, or the load would fail with another message than the
        // one expected.
        file.add(c.section, Bytes().u8(0).i32(c.width).i32(c.height).u16(c.bytesPerPixel).bytes());
        EXPECT_FALSE(l.load(file)) << c.line;
        EXPECT_TRUE(has(l.mainLog(), c.line)) << c.line;
    }
}

TEST(LevelLoad, LightmapsAreNamedAndUploadedAtOnce) {
    Loading l;
    // With one lightmap held already, the file's first becomes number 1. The name is made of the
    // level file's stem, KX and that number, giving forestKX1, which cannot be confused with the
    // texture forest1.
    l.scene.lightmapCount = 1;
    l.scene.lightmaps.resize(1);
    File file;
    file.lightmap(leveltest::storedImage(16, 16, 3));
    ASSERT_TRUE(l.load(file));
    const TextureImage& lightmap = l.scene.lightmaps[1];
    EXPECT_EQ(lightmap.name, "forestKX1");
    EXPECT_EQ(lightmap.absolutePath, "forest.kxl");
    // Stored textures carry the level file's name in both paths, but a stored lightmap only in the
    // absolute one.
    EXPECT_EQ(lightmap.relativePath, "");
    EXPECT_EQ(uploads().count, 1);
    EXPECT_FALSE(lightmap.holdsPixels());  // released after the upload
    EXPECT_EQ(scripttest::eval("image.forestKX1.size.x"), "16");

    // This second Loading starts while the first is still alive and resets the shared upload
    // record in its constructor. The failure must therefore be set after it is made, or it would
    // be wiped before the load.
    Loading failing;
    uploads().succeed = false;
    EXPECT_FALSE(failing.load(file));
    EXPECT_TRUE(has(failing.mainLog(), "error loading lightmap texture 0"));
}

TEST(LevelLoad, ImageFilesAreFoundByPathThenBesideTheLevelThenInTheProject) {
    // Each picture exists in one place only, so a case that succeeds proves which step of the
    // search found it: w.bmp where its path leads, p.bmp only inside the project folder, b.bmp
    // only beside the level file.
    writeBmp("textures/w.bmp", 16, 32);
    writeBmp("proj/textures/p.bmp", 16, 16);
    writeBmp("levels/one/b.bmp", 16, 16);
    const std::string folder = scripttest::resources();
    struct Case {
        std::string absolute, relative;
        bool found;
        std::vector<std::string> rendererLines;
    };
    // The level lies in levels/one, so two steps up from there reach the resource folder and
    // "..\..\textures\w.bmp" becomes textures/w.bmp. For p.bmp the log shows that same place tried
    // first, although the picture is then found under proj. One step up gives levels/q.bmp, which
    // does not exist.
    const Case cases[] = {
        {folder + "textures/w.bmp", "", true, {}},
        {"/gone/w.bmp",
         "..\\..\\textures\\w.bmp",
         true,
         {"texture file doesn't exist:/gone/w.bmp", "try to load similar file:" + folder + "textures/w.bmp"}},
        {"/gone/p.bmp", "..\\..\\textures\\p.bmp", true, {"try to load similar file:" + folder + "textures/p.bmp"}},
        {"/gone/w.bmp", "", false, {"Error, no relative path stored, so can't search for file"}},
        {"/gone/q.bmp", "..\\q.bmp", false, {"similar file doesn't exist:" + folder + "levels/q.bmp"}},
        // The stored way leads from the level file's folder: beside it too.
        {"/gone/b.bmp", "b.bmp", true, {"try to load similar file:" + folder + "levels/one/b.bmp"}},
    };
    // The project search reads the editor's global lists, so a project holding the level "one" is
    // made current here. They are emptied again at the end, because other tests in the process
    // share them.
    editor.projects = {String("proj")};
    editor.projectLevels = {{String("one")}};
    editor.currentProject = 0;
    for (const Case& c : cases) {
        Loading l;
        File file;
        file.texture(leveltest::imageFile(c.absolute, c.relative));
        std::filesystem::create_directories(folder + "levels/one");
        EXPECT_EQ(l.load("levels/one/forest.kxl", file.bytes()), c.found) << c.absolute;
        // Only a found picture is uploaded and measured. All three pictures are 16 wide, and w.bmp
        // alone has another height, so the width check holds for every case that loads.
        if (c.found) {
            EXPECT_EQ(uploads().count, 1);
            EXPECT_EQ(l.scene.textures[0].width, 16);
        }
        for (const std::string& line : c.rendererLines)
            EXPECT_TRUE(has(l.rendererLog(), line)) << line << " in\n" << l.rendererLog();
    }
    editor.projects.clear();
    editor.projectLevels.clear();
    editor.currentProject = -1;
}

// A file whose texture table points entry e at offset at(e, first record's offset).
template <class At>
std::string pointedTable(const std::string& firstRecord, int entries, At at) {
    // The file is first assembled in the ordinary way and only then are its table entries
    // overwritten. Its counts and section offsets stay correct, and the table is the one thing
    // that is unusual about it.
    File file;
    file.texture(firstRecord);
    // The remaining entries need records to exist so that the table gets the right length. Their
    // tiny pictures stay in the file but nothing points at them once the table is rewritten.
    for (int e = 1; e < entries; ++e) file.texture(leveltest::storedImage(1, 1, 3));
    std::string bytes = file.bytes();
    // The first record stands right behind the header and the texture table, which holds one entry
    // per texture and no other section's entries, since the file has no other records.
    const uint32_t first = levelFileHeaderBytes + levelFileTableEntryBytes * static_cast<uint32_t>(entries);
    // Each offset is written low byte first, matching the file's little-endian fields. The step
    // from entry to entry is the table's entry size, not a fixed 4.
    for (int e = 0; e < entries; ++e)
        for (int b = 0; b < 4; ++b)
            bytes[levelFileHeaderBytes + levelFileTableEntryBytes * e + b] = static_cast<char>(at(e, first) >> (8 * b));
    return bytes;
}

// Entries of the texture table that point at one stored picture share its
// pixel array and its texture; entries that point into one another's pixels
// cannot make a load allocate more for them than the file holds.
TEST(LevelLoad, StoredPicturesAreReadOnceAndNeverBeyondWhatTheFileHolds) {
    // A 64 x 64 picture of four bytes per pixel is 16384 bytes. A hundred entries read one by one
    // would need 1638400 bytes from a file that holds the picture once.
    const int entries = 100;
    Loading l;
    ASSERT_TRUE(l.load("one.kxl", pointedTable(leveltest::storedImage(64, 64, 4), entries,
                                               [](int, uint32_t first) { return first; })));
    EXPECT_EQ(uploads().count, 1);
    // Sharing covers the pixels, the texture name and the offset in the file, but not the
    // element's own name: each entry still becomes a texture of its own, from one0 to one99.
    for (int e = 0; e < entries; ++e) {
        const TextureImage& image = l.scene.textures[e];
        EXPECT_TRUE(image.data.shares(l.scene.textures[0].data)) << e;
        EXPECT_EQ(image.glName(), 100u) << e;
        EXPECT_EQ(image.width, 64);
        EXPECT_EQ(image.dataOffset, l.scene.textures[0].dataOffset);
        EXPECT_EQ(image.name, "one" + std::to_string(e));
    }

    // A 64 x 64 picture whose pixels read as heads of 32 x 32 pictures, and
    // entries that point at each of those heads.
    const std::string inner = leveltest::Bytes().u8(0).i32(32).i32(32).u16(4).bytes();
    // One picture head is 11 bytes: 1 for the kind, 4 and 4 for the sides, 2 for the depth. The
    // loop fits 1489 of them into the 16384 pixel bytes.
    std::string pixels;
    while (pixels.size() + inner.size() <= 64 * 64 * 4) pixels += inner;
    // The heads fill 1489 x 11 = 16379 bytes. The last five are padded so that the outer picture
    // has exactly the pixel count its own head promises.
    pixels.resize(64 * 64 * 4, '\0');
    const std::string outer = leveltest::Bytes().u8(0).i32(64).i32(64).u16(4).raw(pixels).bytes();
    Loading overlapping;
    // The outer head is also 11 bytes long, so entry e at first + 11 x e lands exactly on an inner
    // head for every e from 1 on. Each of those pictures claims 4096 bytes and fits the file by
    // itself; it is the sum over 99 entries, 405504 bytes, that goes past what the file holds.
    EXPECT_FALSE(overlapping.load("overlap.kxl", pointedTable(outer, entries, [&](int e, uint32_t first) {
                                      return e == 0 ? first : first + static_cast<uint32_t>(inner.size() * e);
                                  })));
    EXPECT_TRUE(has(overlapping.mainLog(), "is damaged: its stored pictures hold more pixels than the file"));
    EXPECT_FALSE(currentlyLoading);
}

// Running out of memory inside a load fails it with its message, as a
// damaged file does, and the next load goes on as usual.
TEST(LevelLoad, RunningOutOfMemoryFailsTheLoadOnly) {
    Loading l;
    const File file = File().texture(leveltest::storedImage(2, 2, 3));
    // The working upload is kept aside, since the same Loading is used for the second load, which
    // has to succeed with the usual graphics.
    const auto upload = levelLoadGraphics.upload;
    // The exception is thrown from inside the upload, after the record has been read, so the load
    // is interrupted halfway and not at its start.
    levelLoadGraphics.upload = [](TextureImage&) -> bool { throw std::bad_alloc(); };
    EXPECT_FALSE(l.load(file, "memory.kxl"));
    EXPECT_FALSE(currentlyLoading);
    EXPECT_TRUE(has(l.mainLog(), "out of memory loading level file '" + scripttest::resources() + "memory.kxl'"));
    levelLoadGraphics.upload = upload;
    EXPECT_TRUE(l.load(file, "again.kxl"));
}

TEST(LevelLoad, ImageFilesOfEarlierLoadsAreReused) {
    writeBmp("textures/r.bmp", 16, 16);
    const std::string path = scripttest::resources() + "textures/r.bmp";
    Loading l;
    File file;
    // Both records name the same file within one load. Reuse looks only at textures from earlier
    // loads, so these two are read separately.
    file.texture(leveltest::imageFile(path, "")).texture(leveltest::imageFile(path, ""));
    ASSERT_TRUE(l.load(file));
    // Two textures of one file are both read from disk.
    EXPECT_FALSE(l.scene.textures[0].data.shares(l.scene.textures[1].data));
    ASSERT_TRUE(l.load("second.kxl", File().texture(leveltest::imageFile(path, "")).bytes()));
    const TextureImage& reused = l.scene.textures[2];
    // A reused texture takes the name of the one it matched with its own index added. The match
    // here is called r, which gives r2; the third load then matches r2 and makes r23 from it.
    EXPECT_EQ(reused.name, "r2");  // the last earlier match names it
    EXPECT_TRUE(reused.data.shares(l.scene.textures[1].data));
    EXPECT_EQ(reused.width, 16);
    EXPECT_EQ(reused.glName(), l.scene.textures[1].glName());

    // A save that embedded the pixels of the earlier textures leaves them
    // their textures: they are shared all the same, and no file is read.
    for (TextureImage& earlier : l.scene.textures) earlier.external = false;
    // The count is taken just before the load because the record runs on across loads of one
    // Loading. An unchanged count afterwards means that no new texture was made.
    const int uploaded = uploads().count;
    ASSERT_TRUE(l.load("third.kxl", File().texture(leveltest::imageFile(path, "")).bytes()));
    EXPECT_EQ(l.scene.textures[3].name, "r23");
    EXPECT_EQ(l.scene.textures[3].glName(), l.scene.textures[2].glName());
    EXPECT_EQ(uploads().count, uploaded);
}

// A texture record that carries the path text of a texture the level holds,
// as the text of an earlier level file's stored textures, shows that texture
// without reading a file; a save stores its pixels, read from where the
// earlier one's are.
TEST(LevelLoad, TheTextOfAStoredTextureReusesIt) {
    Loading l;
    ASSERT_TRUE(l.load("lv.kxl", File().texture(leveltest::storedImage(16, 16, 3, 42)).bytes()));
    ASSERT_EQ(l.scene.textures[0].absolutePath, "lv.kxl");
    const int uploaded = uploads().count;
    File second;
    // The material uses the file's texture 0, so the reused texture is referred to like one that
    // was read, and a slot has to resolve to it.
    second.texture(leveltest::imageFile("lv.kxl", "lv.kxl")).materialRecord(leveltest::material("m", {0}));
    ASSERT_TRUE(l.load("next.kxl", second.bytes())) << l.mainLog();
    const TextureImage& reused = l.scene.textures[1];
    // The stored texture was named lv0 by its own load. The reusing one adds its index 1 to that
    // name, hence lv01.
    EXPECT_EQ(reused.name, "lv01");
    EXPECT_EQ(reused.width, 16);
    EXPECT_EQ(reused.glName(), l.scene.textures[0].glName());
    EXPECT_EQ(uploads().count, uploaded);
    EXPECT_FALSE(has(l.mainLog(), "could not load texture file"));

    // What the save prints is captured and dropped, which keeps it out of the test's output.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(l.scene.save(Path(String(scripttest::resources() + "both.kxl")), true));
    testing::internal::GetCapturedStdout();
    // The saved file is read into a second, empty level, so nothing held earlier can be reused
    // there and the pixels have to come from the file itself.
    Loading back;
    ASSERT_TRUE(back.scene.load(Path("both.kxl"))) << back.mainLog();
    ASSERT_EQ(back.scene.textures.size(), 2u);
    EXPECT_FALSE(back.scene.textures[1].external);
    // Three bytes of 42 are the first pixel of the picture stored in lv.kxl. They show that the
    // save fetched them from the earlier file, as both textures had released their pixels after
    // the upload.
    EXPECT_EQ(uploads().pixel, std::vector<unsigned char>(3, 42));
}

TEST(LevelLoad, TextureSidesMustBePowersOfTwo) {
    // Only the width is at fault: 256 is a power of two and 300 is not, so one bad side has to be
    // enough for a refusal.
    writeBmp("textures/wide.bmp", 300, 256);
    Loading l;
    File file;
    file.texture(leveltest::imageFile(scripttest::resources() + "textures/wide.bmp", ""));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(l.load(file));
    EXPECT_TRUE(has(testing::internal::GetCapturedStderr(), "Non power of 2 texture error, see log"));
    EXPECT_TRUE(has(l.mainLog(),
                    "Error, non power of 2 texture '" + scripttest::resources() + "textures/wide.bmp' x:300 y:256"));
    EXPECT_TRUE(has(l.mainLog(), "Make sure image is rgb and not grayscale"));
}

TEST(LevelLoad, NormalMapFlagFiltersTheTexture) {
    writeBmp("textures/h.bmp", 16, 16);
    Loading l;
    File file;
    file.texture(leveltest::imageFile(scripttest::resources() + "textures/h.bmp", "", TextureImage::normalMap));
    ASSERT_TRUE(l.load(file));
    EXPECT_EQ(l.scene.textures[0].bytesPerPixel, 3);
    // A flat height field points straight up.
    EXPECT_EQ(uploads().depth, 3);
    // A normal of (0, 0, 1) is stored by mapping -1..1 to 0..255. Zero gives 127.5, cut to 127,
    // and one gives 255.
    EXPECT_EQ(uploads().pixel, (std::vector<unsigned char>{127, 127, 255}));
}

// The result is a path relative to the resource folder, with forward slashes whichever kind the
// stored path used. The level's own path gives the folder from which the stored steps are counted.
TEST(LevelLoad, SimilarPathLeadsFromTheResourceFolder) {
    struct Case {
        const char *level, *folder, *stored, *expected;
    };
    const Case cases[] = {
        {"levels/one/a.kxl", "/res/", "..\\..\\textures\\w.bmp", "textures/w.bmp"},
        {"a.kxl", "/res/", "w.bmp", "w.bmp"},
        {"levels/a.kxl", "/res/", "..\\t\\w.bmp", "t/w.bmp"},
        {"levels/a.kxl", "/res/", "../t/w.bmp", "t/w.bmp"},
        // The way from the level file's folder, whatever it climbs.
        {"levels/a.kxl", "/res/", "w.bmp", "levels/w.bmp"},
        {"game/levels/a.kxl", "/res/", "..\\pictures\\w.bmp", "game/pictures/w.bmp"},
        {"a.kxl", "/res/", "..\\w.bmp", "../w.bmp"},
    };
    // For game/levels/a.kxl the folder is game/levels; one step up leaves game, and the rest is
    // appended to give game/pictures/w.bmp. When the steps climb above the resource folder they
    // are kept, as in ../w.bmp.
    for (const Case& c : cases) EXPECT_EQ(similarPath(c.level, c.folder, c.stored), c.expected) << c.stored;
}

TEST(LevelLoad, DepthsRebuildTheTree) {
    Loading l;
    File file;
    // Records stand in the order in which the tree is walked, parents first. Depths 1, 2, 3, 2, 1
    // therefore put B and D under A, C under B, and E beside A.
    const uint32_t depths[] = {1, 2, 3, 2, 1};
    const char* names[] = {"A", "B", "C", "D", "E"};
    for (int i = 0; i < 5; ++i) {
        file.objectRecord(leveltest::object(2, head(RECORD_NULL, names[i], depths[i])));
        // An obsolete record between two others changes nothing.
        if (i == 0) file.objectRecord(leveltest::object(2, head(6, "skipped", 9)));
    }
    ASSERT_TRUE(l.load(file));
    SceneGraphNode* root = &l.scene.sceneGraph.root;
    ASSERT_EQ(root->children.size(), 2u);
    SceneGraphNode* a = child(root, 0);
    EXPECT_EQ(a->address.pointer, l.scene.nullMap["A"]);
    EXPECT_EQ(l.scene.nullMap["A"]->node, a);
    ASSERT_EQ(a->children.size(), 2u);
    EXPECT_EQ(child(a, 0)->address.pointer, l.scene.nullMap["B"]);
    EXPECT_EQ(child(child(a, 0), 0)->address.pointer, l.scene.nullMap["C"]);
    EXPECT_EQ(child(a, 1)->address.pointer, l.scene.nullMap["D"]);
    EXPECT_EQ(child(root, 1)->address.pointer, l.scene.nullMap["E"]);
    EXPECT_EQ(child(root, 1)->parent, root);
    // The node is found by name as well as through the tree, and both ways must lead to the same
    // node.
    EXPECT_EQ(l.scene.sceneGraph.nodeNames["C"], child(child(a, 0), 0));
    EXPECT_EQ(l.scene.nulls.size(), 5u);

    Loading deep;
    // The second record skips a depth. This is accepted because some record stands above it,
    // unlike a first record of depth 2, which DepthBelowTheRootIsASceneGraphError has refused.
    ASSERT_TRUE(deep.load(File()
                              .objectRecord(leveltest::object(2, head(RECORD_NULL, "a", 1)))
                              .objectRecord(leveltest::object(2, head(RECORD_NULL, "b", 3)))
                              .objectRecord(leveltest::object(2, head(RECORD_NULL, "c", 2)))));
    // Depth 3 under depth 1 hangs beside it; the cursor stays at depth 1.
    ASSERT_EQ(deep.scene.sceneGraph.root.children.size(), 2u);
    // The record c at depth 2 follows b and becomes its child, not a's: b was hung at the top
    // level, so it is the last node there when c is read.
    EXPECT_EQ(child(child(&deep.scene.sceneGraph.root, 1), 0)->address.pointer, deep.scene.nullMap["c"]);
}

TEST(LevelLoad, DepthBelowTheRootIsASceneGraphError) {
    // Depth 0 would be the root itself, and depth 2 in the first record has no parent to hang
    // from. Both are refused with the same message, which quotes the depth.
    for (uint32_t depth : {0u, 2u}) {
        Loading l;
        scripttest::clearConsole();
        EXPECT_FALSE(l.load(File().objectRecord(leveltest::object(2, head(RECORD_NULL, "lost", depth)))));
        EXPECT_EQ(scripttest::lastMessage(), "SCENE GRAPH ERROR");
        EXPECT_TRUE(l.scene.nulls.empty() && l.scene.nullMap.empty());
        EXPECT_TRUE(l.scene.sceneGraph.root.children.empty());
        // The byte in the message is where the record begins in the file. The header and the table
        // with its single entry take up the first 296 bytes, so another record in this file would
        // move that number.
        EXPECT_EQ(l.scene.loadFailure, "SCENE GRAPH ERROR: null 'lost' at depth " + std::to_string(depth) +
                                           " has no record above it (object record 0 at byte 296)");
    }
}

// The scene graph is walked by recursion: a file nesting its records deeper
// than the limit is refused there, before a drawing or freeing pass could
// run the stack out; a chain right at the limit loads whole.
TEST(LevelLoad, NestingDeeperThanTheLimitFailsTheLoad) {
    // The two files differ by a single record, at the limit and one past it, so an error by one in
    // the comparison shows up in either direction.
    for (uint32_t deepest : {levelFileDepthLimit, levelFileDepthLimit + 1}) {
        Loading l;
        File file;
        for (uint32_t depth = 1; depth <= deepest; ++depth)
            file.objectRecord(leveltest::object(2, head(RECORD_NULL, "n" + std::to_string(depth), depth)));
        const bool fits = deepest <= levelFileDepthLimit;
        EXPECT_EQ(l.load(file), fits) << deepest;
        EXPECT_EQ(l.scene.nulls.size(), fits ? deepest : 0u);
        EXPECT_EQ(l.mainLog().find("hangs deeper than 1024 levels") != std::string::npos, !fits);
        size_t chain = 0;
        // The chain is measured in a loop from the root, following first children, which suffices
        // because each node here has at most one. A refused file leaves the root without children
        // and the count at 0.
        for (const SceneGraphNode* at = &l.scene.sceneGraph.root; !at->children.empty(); at = at->children[0]) ++chain;
        EXPECT_EQ(chain, fits ? levelFileDepthLimit : 0u);
    }
}

// A mesh's weight table holds one weight per vertex and envelope: a file
// with many of both fails before the table is made. Many envelopes on few
// vertices, each envelope naming a vertex key of its own, stay as small as
// their pairs.
TEST(LevelLoad, MeshesWithMoreWeightsThanTheLimitFailTheLoad) {
    const struct {
        uint32_t vertices, envelopes;
        bool loads;
    } cases[] = {{8193, 8192, false}, {3, 8192, true}};
    // The refused mesh would need 8193 x 8192 = 67117056 weights, the accepted one 3 x 8192 =
    // 24576. The number of envelopes is the same in both, so it is the product that is limited and
    // not either count.
    for (const auto& c : cases) {
        Loading l;
        File file;
        file.materialRecord(leveltest::material("m", {}));
        Head skin = head(RECORD_MESH, "skin");
        skin.flags = 0x9;  // visible, static: a skinned mesh goes to the nonstatic list
        skin.material = 0;
        skin.count = c.vertices;
        std::string vertices, envelopes;
        // Each vertex gets its index as its key. Envelope e names key e, so in the small mesh the
        // envelopes from 3 on name a key that no vertex has.
        for (uint32_t i = 0; i < c.vertices; ++i) vertices += leveltest::vertex(2, 0, 0, 0, 0, 0, i);
        // An envelope record here has an empty target name, a target kind, a count of one pair,
        // and that pair: the vertex key and its weight in percent.
        for (uint32_t e = 0; e < c.envelopes; ++e) envelopes += Bytes().str("").i32(0).u32(1).u32(e).f32(50).bytes();
        file.objectRecord(leveltest::object(2, skin, vertices, 0, "", c.envelopes, envelopes));
        EXPECT_EQ(l.load(file), c.loads) << c.vertices;
        EXPECT_EQ(l.mainLog().find("mesh skin would weigh 8193 vertices by 8192 envelopes") != std::string::npos,
                  !c.loads);
        if (!c.loads) {
            EXPECT_TRUE(l.scene.objects.empty());
            // A refused mesh is not in the level, so there is no weight table to look at.
            continue;
        }
        Object* m = l.scene.objectMap["skin"];
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->envelopes.size(), c.envelopes);
        for (uint32_t v = 0; v < c.vertices; ++v) {
            ASSERT_NE(m->vertices[v].weights, nullptr);
            // The stored 50 becomes 0.5 at the vertex whose key the envelope names. Every other
            // entry has to be 0, including those of the envelopes that match no vertex.
            for (uint32_t e = 0; e < c.envelopes; ++e)
                ASSERT_EQ(m->vertices[v].weights[e], e == v ? 0.5f : 0.0f) << v << " " << e;
        }
    }
}

TEST(LevelLoad, NamesAreMadeUniqueAndConstraintsFollowEarlierRenames) {
    Loading l;
    // The name is taken through the map alone, without an entry in the list of nulls. That is why
    // exactly three nulls are counted after the load.
    NullObject held;
    l.scene.nullMap["door"] = &held;
    // The slots name their targets as the file does. By the time this record is read, both doors
    // have been renamed, but the frames come later.
    Head later = head(RECORD_NULL, "knob");
    later.slots[0] = "door";
    later.slots[1] = "frame";  // renamed only after this record
    File file;
    file.objectRecord(leveltest::object(2, head(RECORD_NULL, "door")))
        .objectRecord(leveltest::object(2, head(RECORD_NULL, "door")))
        .objectRecord(leveltest::object(2, later))
        .objectRecord(leveltest::object(2, head(RECORD_IK_EFFECTOR, "frame", 1), Bytes().str("").bytes()))
        .objectRecord(leveltest::object(2, head(RECORD_IK_EFFECTOR, "frame", 1), Bytes().str("").bytes()))
        .objectRecord(leveltest::object(2, head(RECORD_CURVE, "path"), Bytes().i32(1).i32(0).bytes()))
        .objectRecord(leveltest::object(2, head(RECORD_CURVE, "path"), Bytes().i32(1).i32(1).bytes()));
    ASSERT_TRUE(l.load(file));
    ASSERT_EQ(l.scene.nulls.size(), 3u);
    // The held "door" makes the first record door0 and the second door1. The stored target "door"
    // could mean either, and follows the more recent one.
    EXPECT_EQ(l.scene.nulls[0]->name, "door0");
    EXPECT_EQ(l.scene.nulls[1]->name, "door1");
    EXPECT_EQ(l.scene.nulls[2]->constraintSlots[0].targetName, "door1");  // the last rename of door
    // The second frame becomes frame0 only after this slot was read. The slot is not revisited and
    // goes on naming the first frame, which kept its name.
    EXPECT_EQ(l.scene.nulls[2]->constraintSlots[1].targetName, "frame");
    EXPECT_EQ(l.scene.ikEffectors[1]->name, "frame0");
    // Curves are not in the loader's name maps: both keep their name.
    ASSERT_EQ(l.scene.curves.size(), 2u);
    EXPECT_EQ(l.scene.curves[1]->name, "path");
    // Both curves use the one key, and the later one replaces the earlier in the map. The first
    // stays reachable through the list.
    EXPECT_EQ(l.scene.curveMap["path"], l.scene.curves[1]);
    EXPECT_EQ(l.scene.sceneGraph.nodeNames["door1"], l.scene.nulls[1]->node);

    // Each further copy of a name takes the first number still free after
    // the one before it took, past numbers the level held already.
    Loading again;
    NullObject box1;
    again.scene.nullMap["box"] = &held;
    again.scene.nullMap["box1"] = &box1;
    File copies;
    // Three copies are needed to see the gap: the first takes 0, the second has to pass the held
    // box1 and takes 2, and the third goes on to 3.
    for (int i = 0; i < 3; ++i) copies.objectRecord(leveltest::object(2, head(RECORD_NULL, "box")));
    ASSERT_TRUE(again.load(copies));
    ASSERT_EQ(again.scene.nulls.size(), 3u);
    EXPECT_EQ(again.scene.nulls[0]->name, "box0");
    EXPECT_EQ(again.scene.nulls[1]->name, "box2");
    EXPECT_EQ(again.scene.nulls[2]->name, "box3");
}

namespace {

// A stored name the names hold becomes the first of name + 0, name + 1, ... they do not hold.
std::string firstFree(const std::set<std::string>& taken, const std::string& stored) {
    // Starts again from 0 on every call and remembers nothing between calls. That makes it a plain
    // yardstick for the loader, which carries on from where its last search ended. The loop ends
    // because the set is finite.
    if (!taken.count(stored)) return stored;
    for (unsigned int n = 0;; ++n)
        if (!taken.count(stored + std::to_string(n))) return stored + std::to_string(n);
}

// Joins the keys of any number of maps into one set. A name held in two maps would appear once, so
// this compares which names exist and not which map holds them.
template <class... Maps>
std::set<std::string> namesIn(const Maps&... maps) {
    std::set<std::string> keys;
    const auto add = [&](const auto& map) {
        for (const auto& entry : map) keys.insert(entry.first);
    };
    (add(maps), ...);
    return keys;
}

}  // namespace

// The names loads give, beside the first free numbered name searched from 0
// in what the level holds at the time: load after load, after removals,
// renames and material deletions freed numbers below those taken last, and
// beside records that are given a numbered name but leave it free (a curve,
// which no name test sees, and the obsolete kind, which makes nothing).
TEST(LevelLoad, CopiesTakeTheFirstFreeNumberedNameAcrossLoadsRemovalsAndRenames) {
    Loading l;
    struct Record {
        int kind;
        const char* name;
    };
    // In the first load the null keeps "door", the curve gets door0 without taking it, so the next
    // null gets door0 too. The mesh stored as door0 becomes door00, the obsolete record takes
    // nothing, and the last null becomes door1.
    const Record records[] = {{RECORD_NULL, "door"},  {RECORD_CURVE, "door"},    {RECORD_NULL, "door"},
                              {RECORD_MESH, "door0"}, {RECORD_OBSOLETE, "door"}, {RECORD_NULL, "door"}};
    File file;
    file.materialRecord(leveltest::material("wood", {})).materialRecord(leveltest::material("wood", {}));
    for (const Record& r : records) {
        if (r.kind == RECORD_MESH)
            file.objectRecord(mesh(2, head(r.kind, r.name)));
        else if (r.kind == RECORD_CURVE)
            file.objectRecord(leveltest::object(2, head(r.kind, r.name), Bytes().i32(1).i32(0).bytes()));
        else
            file.objectRecord(leveltest::object(2, head(r.kind, r.name)));
    }
    const std::string bytes = file.bytes();

    // What the plain search gives: the names the loader's test sees, the curves' and the materials'.
    std::set<std::string> elements, materials;
    // Curve names are kept as a list and not a set, because curves may repeat a name and their
    // order is compared as well.
    std::vector<std::string> curves;
    enum Step { LOAD, REMOVE, RENAME, DELETE_MATERIAL };
    struct Change {
        Step step;
        const char* name;
        const char* newName;
    };
    // The removals free low numbers once higher ones are in use. After three loads door7 is taken,
    // yet the fourth gives its first null the freed door1 and must then jump to door8. Likewise
    // its two materials take wood0, freed just before, and wood5.
    const Change changes[] = {{LOAD, "", ""},         {LOAD, "", ""},
                              {LOAD, "", ""},         {REMOVE, "door1", ""},
                              {REMOVE, "door00", ""}, {DELETE_MATERIAL, "wood0", ""},
                              {LOAD, "", ""},         {RENAME, "door01", "gate"},
                              {REMOVE, "door", ""},   {DELETE_MATERIAL, "wood2", ""},
                              {LOAD, "", ""},         {LOAD, "", ""}};
    int step = 0;
    for (const Change& change : changes) {
        switch (change.step) {
            case LOAD:
                ASSERT_TRUE(l.load("forest.kxl", bytes)) << "step " << step;
                for (int i = 0; i < 2; ++i) materials.insert(firstFree(materials, "wood"));
                // The records are replayed in file order, since each name given changes what is
                // free for the next one.
                for (const Record& r : records) {
                    const std::string name = firstFree(elements, r.name);
                    // A curve is numbered by the same search but its name is not entered, so the
                    // following record may get the same one. The obsolete kind goes through the
                    // search and leaves no trace in either list.
                    if (r.kind == RECORD_CURVE)
                        curves.push_back(name);
                    else if (r.kind != RECORD_OBSOLETE)
                        elements.insert(name);
                }
                break;
            // None of the names removed here was ever given to a curve, so the list of curve names
            // needs no change in this step.
            case REMOVE:
                ASSERT_TRUE(l.scene.remove(change.name)) << "step " << step;
                elements.erase(change.name);
                break;
            case RENAME:
                ASSERT_TRUE(l.scene.rename(change.name, change.newName)) << "step " << step;
                elements.erase(change.name);
                elements.insert(change.newName);
                break;
            case DELETE_MATERIAL:
                ASSERT_TRUE(material.deleteMaterial(change.name)) << "step " << step;
                materials.erase(change.name);
                break;
        }
        const Level& s = l.scene;
        // These are the maps whose names count as taken. The curves' map is left out on purpose
        // and compared separately below.
        EXPECT_EQ(namesIn(s.objectMap, s.nullMap, s.lightMap, s.panelMap, s.textPanelMap, s.instanceMap, s.ikRootMap,
                          s.ikJointMap, s.ikEffectorMap),
                  elements)
            << "step " << step;
        std::vector<std::string> curveNames;
        for (const Curve* curve : s.curves) curveNames.push_back(curve->name.c_str());
        EXPECT_EQ(curveNames, curves) << "step " << step;
        EXPECT_EQ(namesIn(s.materialMap), materials) << "step " << step;
        ++step;
    }
}

TEST(LevelLoad, RecordsOfEveryKindKeepTheirFields) {
    Loading l;
    File file;
    file.materialRecord(leveltest::material("m", {}));
    Head box = head(RECORD_MESH, "box");
    box.script = "boxScript";
    box.material = 0;
    // The channel has two keys of six floats each, which is why twelve numbers follow the names.
    // The sixth belongs to the first key's outgoing handle, and the seventh, 9, is the frame of
    // the second key.
    Bytes channel;
    channel.u32(2).i32(INTERPOLATION_BEZIER).f32(24).f32(1).f32(9).str("pos.x").str("");
    channel.f32(1).f32(2).f32(3).f32(4).f32(5).f32(6).f32(9).f32(10).f32(0).f32(0).f32(0).f32(0);
    Bytes envelope;
    // The envelope holds one pair, for vertex key 7, which is the key of the mesh's first vertex
    // below.
    envelope.str("bone").i32(RECORD_NULL).u32(1).u32(7).f32(50);
    // A light has no size, and its record uses the three scale fields for other values: where the
    // falloff starts, where it stops, and the cone.
    Head sun = head(RECORD_SPOT_LIGHT, "sun");
    sun.scale[0] = 5;
    sun.scale[1] = 50;
    sun.scale[2] = 30;
    Bytes light;
    light.vec(1, 0.5f, 0.25f).vec(2, 0.75f, 1).vec(0, 0, 0).vec(0, 0, 0).f32(3).f32(0).i32(0).u32(0);
    Head camera = head(RECORD_CAMERA, "");
    camera.pos[0] = 4;
    camera.rot[1] = 90;
    // The head's count tells how many joint names the body lists. One of the two, "gone", has no
    // record in the file; the name is kept all the same.
    Head root = head(RECORD_IK_ROOT, "root");
    root.count = 2;
    Head joint = head(RECORD_IK_JOINT, "joint", 2);
    Head curve = head(RECORD_CURVE, "curve");
    curve.count = 2;

    // The helper mesh() cannot pass channels or envelopes, so the record is put together here,
    // with the count set to the three vertices that follow.
    file.objectRecord(leveltest::object(
        2,
        [&] {
            Head h = box;
            h.count = 3;
            return h;
        }(),
        leveltest::vertex(2, 0, 0, 0, 0.25f, 0.5f, 7) + leveltest::vertex(2, 1, 0, 0, 1, 0) +
            leveltest::vertex(2, 0, 1, 0, 0, 1),
        1, channel.bytes(), 1, envelope.bytes()));
    file.objectRecord(leveltest::object(2, sun, light.bytes()));
    file.objectRecord(leveltest::object(2, camera));
    file.objectRecord(leveltest::object(
        2, root, Bytes().i32(1).vec(1, 2, 3).vec(0, 45, 0).vec(1, 1, 1).str("joint").str("gone").bytes()));
    file.objectRecord(leveltest::object(
        2, joint, Bytes().i32(0).vec(0, 0, 0).vec(0, 0, 10).vec(1, 1, 1).f32(2.5f).str("root").vec(1, 0, 0).bytes()));
    file.objectRecord(leveltest::object(2, curve, Bytes().i32(1).i32(1).vec(0, 0, 0).vec(1, 2, 3).bytes()));
    ASSERT_TRUE(l.load(file));

    Object* m = l.scene.objectMap["box"];
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->scriptName, "boxScript");
    ASSERT_EQ(m->getVertexCount(), 3);
    EXPECT_EQ(m->vertices[0].vertexKey, 7u);
    // The one stored pair of coordinates is found in the last of the seven texture layers as well.
    EXPECT_EQ(m->vertices[0].layerUv[6], FloatVector2d(0.25f, 0.5f));
    ASSERT_EQ(m->channels.size(), 1u);
    const ObjectAnimation& c = m->channels[0];
    EXPECT_EQ(c.channel, "pos.x");
    EXPECT_EQ(c.animationName, "default");  // an empty stored name keeps the default
    EXPECT_EQ(c.fps, 24);
    ASSERT_EQ(c.keys.size(), 2u);
    EXPECT_EQ(c.keys[0].outHandleValue, 6);
    EXPECT_EQ(c.keys[1].frame, 9);
    ASSERT_EQ(m->envelopes.size(), 1u);
    EXPECT_EQ(m->envelopes[0].targetName, "bone");
    // The envelope keeps the number as the file has it, 50. Only the table at the vertices holds
    // it as a fraction.
    EXPECT_EQ(m->envelopes[0].weights[0], 50);

    Light* s = l.scene.lightMap["sun"];
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->spot);
    EXPECT_EQ(s->color, FloatVector3d(1, 0.5f, 0.25f));
    EXPECT_EQ(s->intensity, 2);
    EXPECT_EQ(s->umbra, 0.75f);
    EXPECT_TRUE(s->shadow);
    EXPECT_EQ(s->spread, 3);
    EXPECT_EQ(s->falloffStart, 5);
    EXPECT_EQ(s->falloffStop, 50);
    EXPECT_EQ(s->cone, 30);

    // The camera is reachable through its node only.
    SceneGraphNode* cameraNode = child(&l.scene.sceneGraph.root, 2);
    ASSERT_EQ(cameraNode->address.type, OBJECT_CAMERA);
    const Camera* cam = static_cast<Camera*>(cameraNode->address.pointer);
    EXPECT_EQ(cam->pos.x, 4);
    EXPECT_EQ(cam->rot.y, 90);
    EXPECT_TRUE(l.scene.cameras.empty());
    EXPECT_NE(l.scene.camera, cam);

    IkRoot* r = l.scene.ikRootMap["root"];
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->useBase);
    EXPECT_EQ(r->baseRot, FloatVector3d(0, 45, 0));
    EXPECT_EQ(r->jointNames, (Array<String>{"joint", "gone"}));
    IkJoint* j = l.scene.ikJointMap["joint"];
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->length, 2.5f);
    EXPECT_EQ(j->rootName, "root");
    EXPECT_EQ(j->tail, FloatVector3d(1, 0, 0));
    // The joint's record follows the root's directly and stands one deeper. That makes it a child
    // in the tree, apart from the link by name in rootName.
    EXPECT_EQ(j->node->parent, r->node);
    Curve* k = l.scene.curveMap["curve"];
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->closed);
    ASSERT_EQ(k->points.size(), 2u);
    EXPECT_EQ(k->points[1], FloatVector3d(1, 2, 3));
}

// Large meshes are read in blocks and taken apart in batches: every vertex
// must land once, in order, across the seams and the last partial batch.
TEST(LevelLoad, LargeMeshesKeepEveryVertexInOrder) {
    const uint32_t count = 1100;
    for (int version : {1, 2}) {
        Loading l;
        File file(version);
        file.materialRecord(leveltest::material("m", {}));
        Head big = head(RECORD_MESH, "big");
        big.material = 0;
        big.count = count;
        // Every vertex gets values derived from its index, so one that is lost, doubled or swapped
        // shows at its place. All of them are exact as floats up to this count, which allows
        // comparing for equality.
        std::string vertices;
        for (uint32_t i = 0; i < count; ++i)
            vertices +=
                leveltest::vertex(version, static_cast<float>(i), -static_cast<float>(i), 1, 0.5f * i, 2, i + 10);
        file.objectRecord(leveltest::object(version, big, vertices));
        ASSERT_TRUE(l.load(file)) << version;
        Object* m = l.scene.objectMap["big"];
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->getVertexCount(), static_cast<int>(count));
        ASSERT_EQ(m->vertices.size(), count);
        for (uint32_t i = 0; i < count; ++i) {
            const Vertex& v = m->vertices[i];
            ASSERT_EQ(v.pos, FloatVector3d(static_cast<float>(i), -static_cast<float>(i), 1)) << version << " " << i;
            ASSERT_EQ(v.uv, FloatVector2d(0.5f * i, 2)) << i;
            // Version 1 stores no key, so its vertices are four bytes shorter. A wrong record size
            // would shift every vertex after the first.
            ASSERT_EQ(v.vertexKey, version == 2 ? i + 10 : 0u) << i;
            ASSERT_EQ(v.weights, nullptr) << i;
        }
        // The box must span all batches: x runs from 0 to 1099 and y from 0 down to -1099, so its
        // far corners come from the very last vertex.
        EXPECT_EQ(m->localBox.minX, 0);
        EXPECT_EQ(m->localBox.maxX, count - 1);
        EXPECT_EQ(m->localBox.minY, -static_cast<float>(count - 1));
    }
}

TEST(LevelLoad, VersionOneRecordsHaveNoTreeNorAnimation) {
    Loading l;
    File file(1);
    file.materialRecord(leveltest::material("m", {}));
    // The same triangle is built for version 1, where the vertex key is not written and neither
    // depth, constraint slots nor animation follow. The fields that remain have to come out as in
    // version 2.
    file.objectRecord(mesh(1, head(RECORD_MESH, "box")));
    file.objectRecord(leveltest::object(1, head(RECORD_CAMERA, "")));
    file.objectRecord(leveltest::object(1, head(RECORD_NULL, "n")));
    ASSERT_TRUE(l.load(file));
    Object* box = l.scene.objectMap["box"];
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getVertexCount(), 3);
    EXPECT_EQ(box->vertices[2].pos, FloatVector3d(0, 1, 0));
    EXPECT_EQ(box->vertices[0].vertexKey, 0u);
    // Without a depth there is nothing to build a tree from. The mesh is in the level's list and
    // map but has no node.
    EXPECT_EQ(box->node, nullptr);
    EXPECT_TRUE(l.scene.sceneGraph.root.children.empty());
    EXPECT_EQ(l.scene.nulls.size(), 1u);
}

TEST(LevelLoad, MeshesGoToTheRenderListsTheirFlagsAndMaterialCallFor) {
    enum List { NONSTATIC, STATIC, TRANSPARENT, REFLECTIVE, NONE };
    struct Case {
        const char* what;
        int version;
        int flags;
        bool alphaTexture;
        float reflectivity;
        unsigned int shader;
        bool cube;
        List list;
        bool user;
    };
    // The rows show which property wins. The bit 0x8 makes a mesh static in version 1 only, and
    // 0x100 beside it prevents that. Transparency goes before static, and noclip, water or an
    // environment map keep a mesh with a reflecting material out of the reflective list.
    const Case cases[] = {
        {"plain", 2, 1, false, 0, 0, false, NONSTATIC, true},
        {"inside-box test is never static", 1, 0x108, false, 0, 0, false, NONSTATIC, true},
        {"alpha texture", 2, 1, true, 0, 0, false, TRANSPARENT, true},
        {"transparent and static", 2, 0x29, false, 0, 0, false, TRANSPARENT, false},
        {"reflective", 2, 0, false, 0.5f, 0, false, REFLECTIVE, false},
        {"static in version 1", 1, 0x8, false, 0, 0, false, STATIC, false},
        {"static in version 2", 2, 0x8, false, 0, 0, false, NONSTATIC, true},
        {"noclip", 2, 0x400, false, 0.5f, 0, false, NONSTATIC, true},
        {"environment map", 2, 0, false, 0.5f, 2, true, NONSTATIC, true},
        {"water", 2, 0x10, false, 0.5f, 0, false, NONSTATIC, true},
    };
    for (const Case& c : cases) {
        Loading l;
        File file(c.version);
        // Six pictures are always stored, so that the row with a cube map finds its faces; the
        // other rows use only the first. Four bytes per pixel are what makes a texture count as
        // one with alpha.
        for (int i = 0; i < 6; ++i) file.texture(leveltest::storedImage(2, 2, c.alphaTexture ? 4 : 3));
        std::vector<int> slots = {0};
        if (c.cube) slots = {0, -1, -1, -1, 0, 1, 2, 3, 4, 5};
        std::string record = leveltest::material("m", slots, c.shader);
        // The offset adds up as 6 bytes for the name "m" (length, letter, closing zero), 4 for the
        // shader and 3 x 32 for the colours before it, together 106. Then come 16 bytes ahead of
        // this colour's values, and 12 for its first three floats.
        std::memcpy(&record[6 + 100 + 16 + 12], &c.reflectivity, 4);  // the reflectivity's alpha
        file.materialRecord(record);
        Head h = head(RECORD_MESH, "box");
        h.flags = c.flags;
        file.objectRecord(mesh(c.version, h));
        ASSERT_TRUE(l.load(file)) << c.what;
        Object* m = l.scene.objects.at(0);
        const Material& material = *l.scene.materials[0];
        // Asks for exactly one entry, so a mesh that was added twice to a list fails just like one
        // that is missing.
        auto in = [&](const Array<Object*>& list) { return std::count(list.begin(), list.end(), m) == 1; };
        EXPECT_EQ(in(l.scene.nonstaticObjects), c.list == NONSTATIC) << c.what;
        EXPECT_EQ(in(l.scene.staticObjects), c.list == STATIC) << c.what;
        EXPECT_EQ(in(l.scene.transparentObjects), c.list == TRANSPARENT) << c.what;
        EXPECT_EQ(in(l.scene.reflectiveObjects), c.list == REFLECTIVE) << c.what;
        EXPECT_EQ(material.userCount, c.user ? 1 : 0) << c.what;
        // The end phase's update lists every mesh with its material, once.
        EXPECT_TRUE(in(material.users)) << c.what;
    }
}

TEST(LevelLoad, MeshFlagsAndIndices) {
    Loading l;
    // One material and one lightmap are held beforehand, so the file's index 0 has to become 1 for
    // both. Without them, a missing shift would go unnoticed.
    l.scene.materials.push_back(new Material);
    l.scene.materialCount = 1;
    l.scene.lightmaps.resize(1);
    l.scene.lightmapCount = 1;
    Head h = head(RECORD_MESH, "box");
    // The bits stand for collide, no fog and water, in this order. The lowest bit, visible, is
    // left out, which is why the mesh comes out hidden.
    h.flags = 0x2 | 0x200 | 0x10;
    h.lightmap = 0;
    // The file has one lightmap, so 3 names none. Unlike a bad material, this does not fail the
    // load: the mesh gets -1 and the log says so.
    Head far = head(RECORD_MESH, "far");
    far.lightmap = 3;
    File file;
    file.materialRecord(leveltest::material("m", {})).lightmap(leveltest::storedImage(16, 16, 3));
    ASSERT_TRUE(l.load(file.objectRecord(mesh(2, h)).objectRecord(mesh(2, far))));
    Object* box = l.scene.objectMap["box"];
    EXPECT_TRUE(box->collide);
    EXPECT_TRUE(box->noFog);
    EXPECT_FALSE(box->noclip);
    EXPECT_FALSE(box->visible);
    EXPECT_EQ(l.scene.collideObjects, Array<Object*>{box});
    EXPECT_EQ(box->material, 1);  // rebased past the material held before
    EXPECT_EQ(box->lightmap, 1);
    EXPECT_EQ(l.scene.water, box);
    EXPECT_EQ(l.scene.objectMap["far"]->lightmap, -1);  // names no lightmap of the file
    EXPECT_TRUE(has(l.mainLog(), "object far names lightmap 3, which the file does not hold; it gets none"));
}

TEST(LevelLoad, AMeshWithoutAMaterialFailsTheLoad) {
    // The file holds one material, so -1 is no index at all and 1 is the first one past the end.
    // Both are treated alike.
    for (int material : {-1, 1}) {
        Loading l;
        File file;
        file.materialRecord(leveltest::material("only", {}));
        Head h = head(RECORD_MESH, "box");
        h.material = material;  // none, or past the file's materials
        // The collide bit is set so that the mesh would belong to the list of colliding objects
        // too, which has to be empty after the refusal.
        h.flags = 0x3;
        h.count = 0;
        file.objectRecord(leveltest::object(2, h)).objectRecord(leveltest::object(2, head(RECORD_NULL, "after")));
        EXPECT_FALSE(l.load(file)) << material;
        EXPECT_TRUE(l.scene.objects.empty() && l.scene.objectMap.empty() && l.scene.collideObjects.empty());
        EXPECT_TRUE(l.scene.materials.empty());
        EXPECT_TRUE(l.scene.nulls.empty());  // no later record is read
        EXPECT_TRUE(has(l.mainLog(), "error, object box doesn't have a material 0"));
        EXPECT_TRUE(has(l.mainLog(), "mesh 'box' has no material"));
    }
}

TEST(LevelLoad, NamedElementsArePublishedUnlessStatic) {
    // The tables live as long as the process: the level stays.
    static Level* scene = [] {
        scripttest::host();
        Level* made = new Level;
        made->scriptInit(false);
        return made;
    }();
    Loading l(*scene);
    // Flag 0x8 marks the null as static. It is loaded like any other, but a script finds no entry
    // under its name.
    Head hidden = head(RECORD_NULL, "hidden");
    hidden.flags = 0x8;
    // The flags are visible and water. With an empty name the mesh gets neither an entry in obj
    // nor the place as the level's water.
    Head unnamed = head(RECORD_MESH, "");
    unnamed.flags = 0x11;
    File file;
    file.materialRecord(leveltest::material("m", {}));
    file.objectRecord(mesh(2, head(RECORD_MESH, "box")))
        .objectRecord(leveltest::object(2, hidden))
        .objectRecord(leveltest::object(2, head(RECORD_IK_EFFECTOR, "end"), Bytes().str("").bytes()))
        .objectRecord(mesh(2, unnamed));
    ASSERT_TRUE(l.load(file));
    EXPECT_EQ(scripttest::eval("obj.box.name"), "box");
    EXPECT_EQ(scripttest::eval("obj.hidden"), "nil");
    // The brackets are needed because end is a keyword in Lua and obj.end would not parse. An
    // effector gets no entry although it has a name and is not static.
    EXPECT_EQ(scripttest::eval("obj['end']"), "nil");
    EXPECT_EQ(scripttest::eval("obj['']"), "nil");
    EXPECT_TRUE(l.scene.objects[1]->visible);
    EXPECT_EQ(l.scene.water, nullptr);  // an unnamed water mesh is not the level's water
    EXPECT_TRUE(l.scene.ikEffectors[0]->visible);
}

TEST(LevelLoad, DamagedFilesFailWithoutReadingPastTheirEnd) {
    File good;
    good.texture(leveltest::storedImage(2, 2, 3)).materialRecord(leveltest::material("m", {0}));
    good.objectRecord(mesh(2, head(RECORD_MESH, "box")));
    const std::string bytes = good.bytes();
    // Overwrites four bytes of a copy, low byte first. Each case thus differs from the good file
    // in a single number.
    auto patched = [&](size_t at, uint32_t value) {
        std::string b = bytes;
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(value >> (8 * i));
        return b;
    };
    struct Case {
        const char* what;
        std::string bytes;
        bool grows;  // the header passes: records are read
    };
    // The mesh is the last record in the file, so its start is the file's length less its own. The
    // table entry that points to it lies in the four bytes just before.
    const size_t lastRecord = bytes.size() - mesh(2, head(RECORD_MESH, "box")).size();
    // The first two cases spoil the header, in the count of objects and in the offset of the
    // second table, which would leave two bytes for an entry. The vertex count 0x40000000 is
    // chosen with care: at 64 bytes per vertex the size is 2 to the 36th, which a 32-bit product
    // would turn into 0.
    const Case cases[] = {
        {"a count larger than the file", patched(levelFileCountsAt + 12, 0x7fffffff), false},
        {"a table past the end", patched(levelFileOffsetsAt + 4, static_cast<uint32_t>(bytes.size()) - 2), false},
        {"a record cut short", bytes.substr(0, bytes.size() - 10), true},
        // kind to depth 17, "box" 8, script 4, slots 24, transform 36
        {"a vertex count past the end", patched(lastRecord + 89, 0x40000000), true},
        {"a record entry past the end",
         patched(bytes.size() - mesh(2, head(RECORD_MESH, "box")).size() - 4, 0xfffffff0), true},
    };
    for (const Case& c : cases) {
        Loading l;
        EXPECT_FALSE(l.load("broken.kxl", c.bytes)) << c.what;
        EXPECT_FALSE(currentlyLoading);
        EXPECT_TRUE(l.scene.textures.empty()) << c.what;
        EXPECT_TRUE(l.scene.objects.empty()) << c.what;
        EXPECT_TRUE(has(l.mainLog(), "is damaged")) << c.what << "\n" << l.mainLog();
        // The record, and where it stands, when the header led to one.
        EXPECT_EQ(has(l.scene.loadFailure, "(object record 0 at byte "), c.grows)
            << c.what << ": " << l.scene.loadFailure;
    }
}

// The console's reload reads the level's own file again: what it holds comes back in place of
// every element of those kinds the level held, a script's too, under the names the file gives.
TEST(LevelLoad, ReloadReadsTheLevelsFileAgain) {
    Loading l;
    File file;
    file.materialRecord(leveltest::material("paint", {})).objectRecord(mesh(2, head(RECORD_MESH, "box")));
    ASSERT_TRUE(l.load(file));
    // Adds a mesh that the file knows nothing about, to show that a reload clears by kind and not
    // by where an element came from.
    l.scene.add("extra", "mesh");
    ASSERT_EQ(l.scene.objects.size(), 2u);

    EXPECT_TRUE(reloadLevel());
    ASSERT_EQ(l.scene.objects.size(), 1u);
    EXPECT_EQ(l.scene.objects[0]->name, "box");
    EXPECT_EQ(l.scene.objectMap.valueOr("box", nullptr), l.scene.objects[0]);
    EXPECT_EQ(l.scene.objectMap.valueOr("extra", nullptr), nullptr);
    EXPECT_EQ(l.scene.objectCount, 1);
    ASSERT_EQ(l.scene.materials.size(), 1u);
    EXPECT_EQ(l.scene.materials[0]->name, "paint");

    // A file gone since leaves the level without meshes.
    std::filesystem::remove(scripttest::resources() + "forest.kxl");
    // A reload reports success even though there is nothing to read. The elements were taken away
    // first, and nothing brings them back.
    EXPECT_TRUE(reloadLevel());
    EXPECT_TRUE(l.scene.objects.empty());
}

// Reloads take away what the file brought before it brings it again: three
// reloads and a save write the file's level once, with no material left over.
TEST(LevelLoad, ReloadsDoNotMultiplyWhatTheFileHolds) {
    // The file has one of each thing a level stores, so that anything a reload fails to take away
    // shows up as a second copy or a renamed one.
    Loading l;
    File file;
    file.texture(leveltest::storedImage(16, 16, 3)).materialRecord(leveltest::material("paint", {0}));
    file.lightmap(leveltest::storedImage(16, 16, 3));
    file.objectRecord(mesh(2, head(RECORD_MESH, "box"))).objectRecord(leveltest::object(2, head(RECORD_NULL, "pivot")));
    Head sun = head(RECORD_POINT_LIGHT, "sun");
    file.objectRecord(leveltest::object(
        2, sun, Bytes().vec(1, 1, 1).vec(1, 0, 0).vec(0, 0, 0).vec(0, 0, 0).f32(0).f32(0).i32(0).u32(0).bytes()));
    ASSERT_TRUE(l.load(file));
    for (int reload = 0; reload < 3; ++reload) ASSERT_TRUE(reloadLevel());

    EXPECT_EQ(l.scene.lights.size(), 1u);
    EXPECT_EQ(l.scene.nulls.size(), 1u);
    ASSERT_EQ(l.scene.materials.size(), 1u);
    EXPECT_EQ(l.scene.materials[0]->name, "paint");
    // Textures left behind by a reload would push this slot up, since a load shifts slots by the
    // number of textures held. A value of 0 means that the count was back at nothing each time.
    EXPECT_EQ(l.scene.materials[0]->textureSlots[0], 0);
    EXPECT_EQ(l.scene.textures.size(), 1u);
    EXPECT_EQ(l.scene.lightmaps.size(), 1u);
    const std::string saved = scripttest::resources() + "reloaded.kxl";
    testing::internal::CaptureStdout();
    ASSERT_TRUE(l.scene.save(Path(String(saved)), false));
    testing::internal::GetCapturedStdout();
    // The saved file is checked through its index and not by loading it, so renaming or skipping
    // during a load cannot hide records that are there twice.
    std::ifstream in(saved, std::ios::binary);
    const LevelFileIndex index = readLevelFileIndex(&in);
    const uint32_t counts[SECTION_COUNT] = {1, 1, 1, 3};
    for (int section = 0; section < SECTION_COUNT; ++section) EXPECT_EQ(index.counts[section], counts[section]);
    std::vector<std::string> names;
    for (const LevelFileRecord& record : index.records[SECTION_OBJECTS]) names.push_back(record.name.c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"box", "pivot", "sun"}));
}

namespace {

// The level of the tests below has the Lua tables obj and mat: they live as
// long as the process, so the level stays, and each test empties it first.
Level& publishedLevel() {
    // Made on the first call only, together with its Lua tables, and never freed. Later calls
    // return the same level, so what one test leaves in it has to be cleared below.
    static Level* scene = [] {
        scripttest::host();
        Level* made = new Level;
        made->scriptInit(false);
        return made;
    }();
    // Takes out every element along with the textures, materials and lightmaps. Path and object
    // count are put back separately, since stateOf prints both and they would otherwise carry over
    // from the test before.
    scene->takeAway(scene->fileKindElements(), 0, 0, 0);
    scene->path = Path();
    scene->objectCount = 0;
    return *scene;
}

// The keys of a global table, sorted, as one text.
std::string keysOf(const std::string& table) {
    // Lua gives no fixed order for pairs, so the names are sorted before they are joined;
    // otherwise two equal tables could give different texts. Keys that are not strings are passed
    // over.
    return scripttest::eval("(function() local k = {} for name in pairs(" + table +
                            ") do if type(name) == 'string' then k[#k + 1] = name end end table.sort(k) "
                            "return table.concat(k, ',') end)()");
}

// What the tests below compare before and after a refused load.
std::string stateOf(const Level& l) {
    std::ostringstream out;
    // The water mesh is printed as its address, so replacing it by another mesh of the same name
    // would show. The render lists are compared by size only.
    out << leveltest::describe(l) << "obj: " << keysOf("obj") << "\nmat: " << keysOf("mat")
        << "\nimage: " << keysOf("image") << "\npath: " << l.path.getRelative() << "\ncounts: " << l.objectCount << " "
        << l.textureCount << " " << l.materialCount << " " << l.lightmapCount << "\nwater: " << l.water
        << "\nlists: " << l.nonstaticObjects.size() << " " << l.staticObjects.size() << " "
        << l.transparentObjects.size() << " " << l.reflectiveObjects.size() << " " << l.collideObjects.size()
        << "\nlisted images: " << loadedImages.size() << "\nnode names:";
    for (const auto& entry : l.sceneGraph.nodeNames) out << " '" << entry.first << "'";
    out << "\n";
    for (const Material* material : l.materials) out << material->name << " users " << material->userCount << "\n";
    return out.str();
}

}  // namespace

// Every material of a loaded level has its mat entry: a mirror's (whose mesh
// is not its user) and one that no mesh uses.
TEST(LevelLoad, EveryMaterialOfALoadedLevelIsInMat) {
    Loading l(publishedLevel());
    File file;
    // The mesh below takes material 0 by default, which is the mirror. Its reflectivity of 0.5
    // sends the mesh to the reflective list, and the material then counts no user.
    file.materialRecord(leveltest::material("mirror", {}, 0, 0.5f)).materialRecord(leveltest::material("spare", {}));
    file.objectRecord(mesh(2, head(RECORD_MESH, "glass")));
    ASSERT_TRUE(l.load(file));
    ASSERT_EQ(l.scene.reflectiveObjects.size(), 1u);
    EXPECT_EQ(l.scene.materials[0]->userCount, 0);
    EXPECT_EQ(scripttest::eval("mat.mirror.name"), "mirror");
    EXPECT_EQ(scripttest::eval("mat.mirror.reflectivity.a"), "0.5");
    EXPECT_EQ(scripttest::eval("mat.spare.name"), "spare");
}

// A file refused at any record leaves the level exactly as it was: no
// element, material, image, entry or count of the load stays, and the level's
// file is still the one it had. loadFailure and the main log say why, which
// record and at which byte.
TEST(LevelLoad, ARefusedFileLeavesTheLevelAsItWas) {
    writeBmp("textures/seen.bmp", 16, 16);
    Loading l(publishedLevel());
    File before;
    before.texture(leveltest::storedImage(16, 16, 3, 1)).materialRecord(leveltest::material("m", {0}));
    before.lightmap(leveltest::storedImage(16, 16, 3, 2));
    Head lit = head(RECORD_MESH, "lit");
    lit.lightmap = 0;
    lit.flags = 0x3;
    before.objectRecord(mesh(2, lit)).objectRecord(leveltest::object(2, head(RECORD_NULL, "pivot")));
    // A mesh hangs below the camera, at depth 2. The state then covers a branch under an element
    // that is reachable only through its node.
    before.objectRecord(leveltest::object(2, head(RECORD_CAMERA, "", 1)))
        .objectRecord(mesh(2, head(RECORD_MESH, "seen", 2)));
    ASSERT_TRUE(l.load("before.kxl", before.bytes()));
    // Taken once and compared after every case. Since the same level is used throughout, something
    // left over from one refusal would also show in the cases after it.
    const std::string state = stateOf(l.scene);

    // Three meshes (the second and third renamed beside the level's), a
    // material and its texture, a lightmap and a file's picture before them.
    const auto file = [](int lastMaterial) {
        File f;
        f.texture(leveltest::storedImage(16, 16, 3, 3))
            .texture(leveltest::imageFile(scripttest::resources() + "textures/seen.bmp", ""));
        f.materialRecord(leveltest::material("m", {0, 1})).materialRecord(leveltest::material("mirror", {}, 0, 1));
        f.lightmap(leveltest::storedImage(16, 16, 3, 4));
        // The flags are visible, collide and water, so the refused load has by then touched the
        // level's water and its list of colliding objects, and both must go back.
        Head water = head(RECORD_MESH, "lake");
        water.flags = 0x13;
        Head mirror = head(RECORD_MESH, "lit");
        mirror.material = 1;
        Head third = head(RECORD_MESH, "third", 2);
        // The argument decides whether the file is good: 0 is valid, and 5 lies past its two
        // materials. This mesh is object record 4, so four records have been taken in when it
        // fails.
        third.material = lastMaterial;
        f.objectRecord(mesh(2, water)).objectRecord(mesh(2, mirror));
        f.objectRecord(leveltest::object(2, head(RECORD_NULL, "pivot")));
        f.objectRecord(leveltest::object(2, head(RECORD_CAMERA, "", 1)));
        f.objectRecord(mesh(2, third));
        return f;
    };
    const std::string good = file(0).bytes();
    // The last record ends with a mesh's base pose, 40 bytes long. Cutting 30 leaves the vertices
    // whole and breaks the record only close to its end.
    const std::string cut = good.substr(0, good.size() - 30);
    File badSlot = file(0);
    // The file has two textures, so slot value 7 is outside. The first material is left as it was,
    // which makes the failing one record 1.
    badSlot.sections[SECTION_MATERIALS][1] = leveltest::material("mirror", {7});
    File noPicture = file(0);
    noPicture.sections[SECTION_TEXTURES][1] = leveltest::imageFile("/nowhere/gone.bmp", "gone.bmp");
    File lost = file(0);
    lost.objectRecord(leveltest::object(2, head(RECORD_NULL, "lost", 0)));
    struct Case {
        const char* what;
        std::string bytes;
        std::string reason;
        std::string record;
        int failUpload = -1;  // the upload that fails, counted from the load's first
    };
    // The uploads are counted across a load: the lightmap is uploaded when its record is read and
    // is number 0, while textures wait until the end, so number 1 is the file's first texture. It
    // is called trip1 because the level already holds one.
    const Case cases[] = {
        {"cut inside its third mesh", cut, "damaged: object record 4 runs past the end of the file", "object record 4"},
        {"a slot past its textures", badSlot.bytes(), "material 'mirror' points to a texture", "material record 1"},
        {"a picture nowhere", noPicture.bytes(), "texture file '/nowhere/gone.bmp' not found", "texture record 1"},
        {"a record below the root", lost.bytes(), "SCENE GRAPH ERROR: null 'lost' at depth 0", "object record 5"},
        {"a mesh without a material", file(5).bytes(), "mesh 'third' has no material", "object record 4"},
        {"a lightmap whose texture cannot be made", good, "error loading lightmap texture 0", "lightmap record 0", 0},
        {"a texture that cannot be made", good, "the texture of 'trip1' could not be made", "texture record 0", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The two numbers are static so that the upload function below can use them without
        // capturing anything. Both are set anew for each case.
        static int failAt;
        static int uploadsSeen;
        failAt = c.failUpload;
        uploadsSeen = 0;
        levelLoadGraphics.upload = [](TextureImage& image) {
            // The image gets its name even when the upload then reports failure, so the load also
            // has to cope with a failed image that already carries one.
            image.glName(static_cast<unsigned int>(500 + uploadsSeen));
            // With failAt at -1 the comparison never matches and all uploads succeed; those cases
            // fail for what is in the file.
            return uploadsSeen++ != failAt;
        };
        // The Loading lives through all cases and its own log position stays at the beginning. The
        // position is taken again here so that an earlier case's message cannot satisfy the check.
        const size_t mainAt = scripttest::channelLog("main").size();
        EXPECT_FALSE(l.load("trip.kxl", c.bytes));
        EXPECT_EQ(stateOf(l.scene), state);
        EXPECT_TRUE(has(l.scene.loadFailure, c.reason)) << l.scene.loadFailure;
        EXPECT_TRUE(has(l.scene.loadFailure, "(" + c.record + " at byte ")) << l.scene.loadFailure;
        EXPECT_TRUE(has(scripttest::channelLog("main").substr(mainAt),
                        "could not load level file '" + scripttest::resources() +
                            "trip.kxl': " + l.scene.loadFailure.c_str() + "; the level is as it was"));
        EXPECT_FALSE(currentlyLoading);
    }
    levelLoadGraphics = leveltest::noWindow();
    // The same bytes that two cases refused are loaded with working uploads, which shows that the
    // level can still be loaded into after seven refusals.
    ASSERT_TRUE(l.load("trip.kxl", good));
    // The name lit0 is the first free one again, so the refused loads, which had renamed the same
    // mesh, used up no number.
    EXPECT_EQ(l.scene.objectMap.count("lit0"), 1u);
    EXPECT_EQ(l.scene.water, l.scene.objectMap["lake"]);
}
