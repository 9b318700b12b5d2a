// Writing a level file: relative image paths, the object section's table and
// records in scene-graph order with their depths, and the whole file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "LittleEndian.hpp"
#include "camera.hpp"
#include "ikchain.hpp"
#include "image_test_support.hpp"
#include "level.hpp"
#include "levelFileIndex.hpp"
#include "levelSave.hpp"
#include "level_load_support.hpp"
#include "level_test_support.hpp"
#include "light.hpp"
#include "scene_test_support.hpp"
#include "script_test_support.hpp"
#include "textureLibrary.hpp"
#include "texture_image.hpp"

TEST(LevelSave, RelativePaths) {
    struct Case {
        const char* target;
        const char* base;
        const char* expected;
    };
    const Case cases[] = {
        {"a/b/tex/w.bmp", "a/b/lev/l.kxl", "..\\tex\\w.bmp"},
        {"x/t.bmp", "a/l.kxl", "x\\t.bmp"},  // different first components: the target whole
        {"a/t.bmp", "a", "a\\t.bmp"},        // a one-component base
        {"a/b/c/d.bmp", "a/b", "c\\d.bmp"},  // the comparison stops at the end of the base
        {"/data/tex/w.bmp", "levels/a.kxl", "\\data\\tex\\w.bmp"},
        {"a\\b\\w.bmp", "a/b/c/d/l.kxl", "..\\..\\w.bmp"},
        {"a/b/w.bmp", "a/b/l.kxl", "w.bmp"},
        {"a/b", "a/b/c/l.kxl", "..\\..\\b"},  // the target's file name is never matched away
        {"", "levels/a.kxl", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(relative(c.target, c.base), c.expected) << c.target << " from " << c.base;
}

namespace {

// A graph holding every kind of node the object walks meet.
struct SampleScene {
    SceneGraph graph;
    scenetest::SceneElements elements{graph};
    Light light;
    IkRoot root;
    Camera camera;
    Object* top = nullptr;
    NullObject* pivot = nullptr;
    Object* underCamera = nullptr;
    Object* underRoot = nullptr;
    Object* underInstance = nullptr;

    // A node the level file's records do not hang at, as the loader and Level::add make them.
    SceneGraphNode* hangOwn(int type, void* element) {
        SceneGraphNode* node = new SceneGraphNode;
        node->address = ObjectAddress(type, element);
        node->parent = &graph.root;
        graph.root.children.push_back(node);
        return node;
    }

    SampleScene() {
        top = elements.mesh(nullptr, {});
        top->name = "top";
        pivot = elements.null(top->node, {});
        pivot->name = "pivot";
        light.name = "lamp";
        elements.hang(pivot->node, OBJECT_LIGHT, &light);
        // A camera loaded from a file: reachable through its node only.
        underCamera = elements.mesh(hangOwn(OBJECT_CAMERA, &camera), {});
        underCamera->name = "seen";
        elements.hang(nullptr, OBJECT_IK_ROOT, &root);
        underRoot = elements.mesh(root.node, {});
        // A node without a record (an instance's) hands its depth to what hangs below it.
        underInstance = elements.mesh(hangOwn(OBJECT_INSTANCE, &root), {});
        underInstance->name = "copied";
        // A shape's node: listed by the root, but without a parent reference.
        SceneGraphNode* shape = new SceneGraphNode;
        shape->address = ObjectAddress(OBJECT_LINE_SPHERE_BOX, nullptr);
        graph.root.children.push_back(shape);
    }
};

}  // namespace

// Records in pre-order, one table entry each, cameras and chains among them;
// depths counting the records above.
TEST(LevelSave, ObjectSectionWalks) {
    SampleScene scene;
    EXPECT_EQ(getTotalObjCnt(&scene.graph.root), 8);

    std::ostringstream table, records;
    const unsigned long first = 1000;
    testing::internal::CaptureStdout();
    const unsigned long end = writeObjectsHeader(&scene.graph.root, &table, first);
    writeObjects(&scene.graph.root, &records, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "write object 'top'\nwrite object 'pivot'\nwrite object 'lamp'\nwrite object 'seen'\n"
              "write object ''\nwrite object 'copied'\n");

    const int sizes[] = {scene.top->size(),       scene.pivot->size(),        scene.light.size(),
                         scene.camera.size(),     scene.underCamera->size(),  scene.root.size(),
                         scene.underRoot->size(), scene.underInstance->size()};
    std::istringstream entries(table.str());
    unsigned long expected = first;
    for (int size : sizes) {
        uint32_t entry = 0;
        ASSERT_TRUE(readUint32(&entries, entry));
        EXPECT_EQ(entry, expected);
        expected += size;
    }
    EXPECT_EQ(table.str().size(), 8u * 4);
    EXPECT_EQ(end, expected);
    EXPECT_EQ(records.str().size(), end - first);

    EXPECT_EQ(scene.top->depth, 1);
    EXPECT_EQ(scene.pivot->depth, 2);
    EXPECT_EQ(scene.light.depth, 3);
    EXPECT_EQ(scene.camera.depth, 1);
    EXPECT_EQ(scene.underCamera->depth, 2);
    EXPECT_EQ(scene.root.depth, 1);
    EXPECT_EQ(scene.underRoot->depth, 2);
    EXPECT_EQ(scene.underInstance->depth, 1);
}

namespace {

using imagetest::absolute;

// A 2 x 1 BMP file (blue, white) and what the tests need to clean up after
// images read for a save.
struct ImageFiles {
    TempFolder folder;
    size_t listed = loadedImages.size();
    std::string bmp = folder / "w.bmp";
    std::string levelFile = folder / "stored.kxl";

    ImageFiles() {
        unsigned char pixels[6] = {0, 0, 255, 255, 255, 255};
        EXPECT_TRUE(saveImage(absolute(bmp), imageRecord(PixelArray::borrow(pixels, sizeof pixels), 2, 1, 3)));
        writeFile(levelFile, "header" + std::string("\x01\x02\x03\x04\x05\x06", 6));
    }
    ~ImageFiles() { imagetest::unlistImagesFrom(listed); }

    // A texture whose file was read and uploaded: the pixels are gone.
    TextureImage fromFile(const std::string& file) const {
        TextureImage image;
        image.external = true;
        image.absolutePath = String(file);
        image.width = 2;
        image.height = 1;
        image.bytesPerPixel = 3;
        return image;
    }
    // Packs the picture (a file of the folder) into the texture library of that
    // name there and loads the library; the test erases it from the list.
    void loadLibrary(const std::string& library, const std::string& picture) const {
        const std::string command =
            std::string(ORRERY_KXTPACK) + " " + folder / library + " " + folder.path + " " + picture;
        ASSERT_EQ(std::system(command.c_str()), 0);
        Path file;
        file.setAbsolute(String(folder / library));
        ASSERT_TRUE(textureLibrary.loadLibrary(file));
    }
    // An image stored in the level file at offset 6, its pixels released after the upload.
    TextureImage stored() const {
        TextureImage image;
        image.absolutePath = String(levelFile);
        image.relativePath = image.absolutePath;
        image.dataOffset = 6;
        image.width = 2;
        image.height = 1;
        image.bytesPerPixel = 3;
        return image;
    }
};

std::string pixelsOf(const TextureImage& image) {
    EXPECT_TRUE(image.holdsPixels());
    if (!image.holdsPixels()) return "";
    return std::string(image.data.get(), image.data.get() + image.width * image.height * image.bytesPerPixel);
}

// The record the image writes is as long as it says and carries its pixels.
std::string recordOf(const TextureImage& image) {
    std::ostringstream out;
    image.write(&out);
    EXPECT_EQ(out.str().size(), static_cast<size_t>(image.size()));
    return out.str();
}

}  // namespace

// Without references every image is written with its pixels, read again from
// where they came from when they were released after the upload.
TEST(LevelSave, EmbeddingBringsReleasedPixelsBack) {
    ImageFiles files;
    TextureImage missing = files.fromFile(files.folder / "gone.bmp");
    Array<TextureImage> textures{files.fromFile(files.bmp), files.stored(), missing};
    Array<TextureImage> lightmaps{files.fromFile(files.bmp), files.stored()};
    prepareTexturesForSave(textures, "levels/a.kxl", false);
    prepareLightmapsForSave(lightmaps, "levels/a.kxl", false);

    for (const Array<TextureImage>* images : {&textures, &lightmaps}) {
        const TextureImage& file = (*images)[0];
        EXPECT_FALSE(file.external);
        EXPECT_EQ(pixelsOf(file), std::string("\x00\x00\xff\xff\xff\xff", 6));
        EXPECT_EQ(recordOf(file).substr(11), pixelsOf(file));
        const TextureImage& stored = (*images)[1];
        EXPECT_FALSE(stored.external);
        EXPECT_EQ(recordOf(stored).substr(11), "\x01\x02\x03\x04\x05\x06");
    }
    // Saved again, an image that holds its pixels keeps them: its file is not
    // read, and listed for scripts, once more.
    const size_t listedBefore = loadedImages.size();
    Array<TextureImage> again{textures[0]};
    prepareTexturesForSave(again, "levels/a.kxl", false);
    EXPECT_EQ(loadedImages.size(), listedBefore);
    EXPECT_EQ(pixelsOf(again[0]), pixelsOf(textures[0]));
    // No file and no pixels: stored as zeros of the size it says, never freed memory.
    EXPECT_FALSE(textures[2].external);
    EXPECT_EQ(recordOf(textures[2]).substr(11), std::string(6, '\0'));

    // A lightmap named by its path in the resource folder, as bakes and
    // mesh:lightmap name theirs, is read from there (the working folder is another).
    const std::string inResources = "lightmap-of-a-save.bmp";
    std::filesystem::copy_file(files.bmp, scripttest::resources() + inResources,
                               std::filesystem::copy_options::overwrite_existing);
    Array<TextureImage> byName{files.fromFile(inResources)};
    prepareLightmapsForSave(byName, "a.kxl", false);
    EXPECT_EQ(pixelsOf(byName[0]), std::string("\x00\x00\xff\xff\xff\xff", 6));
    std::filesystem::remove(scripttest::resources() + inResources);

    // So is an image stored in a level file that level.load read from the
    // resource folder: the loader names that file by its text there.
    const std::string levelInResources = "level-of-a-save.kxl";
    std::filesystem::copy_file(files.levelFile, scripttest::resources() + levelInResources,
                               std::filesystem::copy_options::overwrite_existing);
    TextureImage storedByName = files.stored();
    storedByName.absolutePath = storedByName.relativePath = levelInResources;
    Array<TextureImage> fromLevel{storedByName};
    prepareTexturesForSave(fromLevel, "a.kxl", false);
    EXPECT_EQ(recordOf(fromLevel[0]).substr(11), "\x01\x02\x03\x04\x05\x06");
    std::filesystem::remove(scripttest::resources() + levelInResources);
}

// A texture a material took from a texture library has no file on disk: it is
// embedded with the library's pixels, as the material showed them.
TEST(LevelSave, EmbeddingATextureFromALibraryStoresItsPixels) {
    ImageFiles files;
    const std::string packed = "packed-for-a-save.bmp";
    std::filesystem::copy_file(files.bmp, files.folder / packed);
    ASSERT_NO_FATAL_FAILURE(files.loadLibrary("save.kxt", packed));

    Array<TextureImage> textures{files.fromFile(scripttest::resources() + packed)};
    prepareTexturesForSave(textures, "levels/a.kxl", false);
    textureLibrary.libraries.erase(static_cast<int>(textureLibrary.libraries.size()) - 1);
    EXPECT_FALSE(textures[0].external);
    EXPECT_EQ(recordOf(textures[0]).substr(11), std::string("\x00\x00\xff\xff\xff\xff", 6));
}

// A texture made a normal map of its file is stored as the map: the stored
// record has no mark to make it again.
TEST(LevelSave, EmbeddingANormalMapStoresTheMap) {
    ImageFiles files;
    const std::string flat = files.folder / "flat.bmp";
    unsigned char pixels[6] = {90, 90, 90, 90, 90, 90};
    ASSERT_TRUE(saveImage(absolute(flat), imageRecord(PixelArray::borrow(pixels, sizeof pixels), 2, 1, 3)));
    Array<TextureImage> textures{files.fromFile(flat)};
    textures[0].flags = TextureImage::normalMap;
    prepareTexturesForSave(textures, "levels/a.kxl", false);
    // A flat height map: both normals point straight out of the picture.
    EXPECT_EQ(pixelsOf(textures[0]), std::string("\x7f\x7f\xff\x7f\x7f\xff", 6));
}

// With references, images with a file become references with paths relative
// to the level file; images that came stored in a level file stay stored.
TEST(LevelSave, ReferencesKeepStoredImagesStored) {
    ImageFiles files;
    const std::string resources = scripttest::resources();
    TextureImage absolutePathOnly = files.fromFile(resources + "data/tex/w.bmp");
    TextureImage embeddedEarlier = files.fromFile("textures/w.bmp");  // a path in the resource folder
    // Pictures of sides the loader takes from a file.
    absolutePathOnly.width = absolutePathOnly.height = embeddedEarlier.width = embeddedEarlier.height = 16;
    embeddedEarlier.external = false;  // a save without references stored it
    TextureImage noFile;
    noFile.width = noFile.height = 0;
    Array<TextureImage> textures{absolutePathOnly, embeddedEarlier, files.stored(), noFile};
    TextureImage lightmapFile = files.fromFile("levels/maps/l.bmp");
    lightmapFile.width = lightmapFile.height = 16;
    Array<TextureImage> lightmaps{lightmapFile, noFile, files.stored()};
    const std::string level = resources + "levels/a.kxl";
    prepareTexturesForSave(textures, level, true);
    prepareLightmapsForSave(lightmaps, level, true);

    // Each the way from the level file's folder to its picture.
    EXPECT_TRUE(textures[0].external);
    EXPECT_EQ(textures[0].relativePath, "..\\data\\tex\\w.bmp");
    EXPECT_TRUE(textures[1].external);
    EXPECT_EQ(textures[1].relativePath, "..\\textures\\w.bmp");
    EXPECT_FALSE(textures[2].external);
    EXPECT_EQ(pixelsOf(textures[2]), "\x01\x02\x03\x04\x05\x06");
    EXPECT_FALSE(textures[3].external);  // nothing to refer to

    EXPECT_TRUE(lightmaps[0].external);
    EXPECT_EQ(lightmaps[0].relativePath, "maps\\l.bmp");
    EXPECT_TRUE(lightmaps[1].external);  // a reference with an empty path
    EXPECT_EQ(lightmaps[1].relativePath, "");
    EXPECT_FALSE(lightmaps[2].external);
    EXPECT_EQ(pixelsOf(lightmaps[2]), "\x01\x02\x03\x04\x05\x06");
}

namespace {

using leveltest::CurrentLevel;

LevelFileIndex indexOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return readLevelFileIndex(&in);
}

bool saveQuietly(Level& l, const std::string& file, bool references) {
    testing::internal::CaptureStdout();
    const bool saved = l.save(Path(String(file)), references);
    testing::internal::GetCapturedStdout();
    return saved;
}

}  // namespace

TEST(LevelSave, EmptyLevelIsTheHeaderAlone) {
    CurrentLevel c;
    TempFolder folder;
    ASSERT_TRUE(saveQuietly(c.scene, folder / "out.kxl", true));
    const std::string bytes = readFile(folder / "out.kxl");
    ASSERT_EQ(bytes.size(), 292u);
    EXPECT_EQ(bytes.substr(0, 4), "KXL2");
    EXPECT_EQ(bytes.substr(4, 272), std::string(272, '\0'));  // reserved bytes and four zero counts
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bytes.substr(276 + 4 * i, 4), std::string("\x24\x01\0\0", 4));
}

// Every section placed by the sizes of the records before it, each table
// entry the start of its record, and the records back to back to the end.
TEST(LevelSave, SectionsAndTablesFollowTheRecordSizes) {
    CurrentLevel c;
    Level& l = c.scene;
    ImageFiles files;
    l.textures.push_back(files.fromFile(files.bmp));
    l.textures[0].width = l.textures[0].height = 16;  // sides the loader takes from a file
    l.textures.push_back(files.stored());
    l.textureCount = 2;
    l.add("stone", "material");
    l.materials[0]->textureSlots[0] = 1;
    l.lightmaps.push_back(files.stored());
    l.lightmapCount = 1;
    ObjectAddress box = l.add("box", "mesh");
    Object* mesh = static_cast<Object*>(box.pointer);
    for (int i = 0; i < 3; ++i) mesh->addVertex();
    mesh->setVertexCount(3);
    mesh->visible = false;
    mesh->flags = OBJECT_FLAG_VISIBLE;
    mesh->collide = true;
    l.add("sun", "pointlight");
    l.add("abc", "null");     // a script's null has no node
    l.add("ball", "sphere");  // a shape gets no record

    const std::string file = files.folder / "level.kxl";
    ASSERT_TRUE(saveQuietly(l, file, true));
    EXPECT_EQ(mesh->flags, OBJECT_FLAG_COLLIDE);  // bit 0 follows the visibility

    const LevelFileIndex index = indexOf(file);
    ASSERT_EQ(index.error, "");
    EXPECT_EQ(index.version, 2);
    const uint32_t counts[] = {2, 1, 1, 3};
    uint64_t at = 292;
    for (int section = 0; section < SECTION_COUNT; ++section) {
        SCOPED_TRACE(levelFileSectionName(section));
        EXPECT_EQ(index.counts[section], counts[section]);
        EXPECT_EQ(index.offsets[section], at);
        at += 4 * counts[section];
        for (const LevelFileRecord& record : index.records[section]) {
            EXPECT_TRUE(record.complete);
            EXPECT_EQ(record.offset, at);
            at += record.length;
        }
    }
    EXPECT_EQ(at, index.fileBytes);

    const auto& textures = index.records[SECTION_TEXTURES];
    EXPECT_EQ(textures[0].kind, 1);  // a reference to its file
    EXPECT_EQ(textures[0].length, static_cast<uint64_t>(l.textures[0].size()));
    EXPECT_EQ(textures[1].kind, 0);  // came stored, stays stored
    EXPECT_EQ(textures[1].length, 11u + 6);
    EXPECT_EQ(index.records[SECTION_LIGHTMAPS][0].kind, 0);
    const auto& objects = index.records[SECTION_OBJECTS];
    const char* names[] = {"box", "sun", "abc"};
    const uint64_t sizes[] = {333, 165, 141};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(objects[i].name, names[i]);
        EXPECT_EQ(objects[i].length, sizes[i]);
        EXPECT_TRUE(objects[i].detail.contains(", depth 1,")) << objects[i].detail;
    }
}

TEST(LevelSave, AFileThatCannotBeWrittenLeavesTheOldOne) {
    CurrentLevel c;
    TempFolder folder;
    const std::string file = folder / "level.kxl";
    writeFile(file, "the old level");
    c.scene.add("box", "mesh");
    // A lightmap stored with its pixels, which a save with references turns
    // into a reference.
    TextureImage lightmap;
    lightmap.external = false;
    lightmap.absolutePath = "levels/maps/l.bmp";
    lightmap.relativePath = "as loaded";
    c.scene.lightmaps.push_back(lightmap);

    Path absolute;
    absolute.setAbsolute(String(file));
    EXPECT_FALSE(c.scene.save(absolute, true));  // an absolute path has no file name to write to
    EXPECT_FALSE(saveQuietly(c.scene, folder / "missing/level.kxl", true));
    std::filesystem::create_directory(folder / "in-the-way.kxl");
    EXPECT_FALSE(saveQuietly(c.scene, folder / "in-the-way.kxl", true));
    EXPECT_EQ(readFile(file), "the old level");
    // A failed save leaves the level as it was.
    EXPECT_FALSE(c.scene.lightmaps[0].external);
    EXPECT_EQ(c.scene.lightmaps[0].relativePath, "as loaded");

    ASSERT_TRUE(saveQuietly(c.scene, file, true));
    EXPECT_EQ(indexOf(file).records[SECTION_OBJECTS].size(), 1u);
    EXPECT_TRUE(c.scene.lightmaps[0].external);
}

// A save over a level file that other loaded levels read stored images from
// has those images read their pixels first: afterwards the file holds other
// records where their pixels were.
TEST(LevelSave, SavingOverALevelFileLeavesTheImagesStoredInItTheirPixels) {
    ImageFiles files;
    CurrentLevel c;
    Level other;
    other.textures.push_back(files.stored());
    other.lightmaps.push_back(files.stored());
    Level elsewhere;  // its images come from another file, which the save leaves alone
    TextureImage unrelated = files.stored();
    unrelated.absolutePath = String(files.folder / "unrelated.kxl");
    elsewhere.textures.push_back(unrelated);
    loadedLevels.pushBack(&other);
    loadedLevels.pushBack(&elsewhere);
    const bool saved = saveQuietly(c.scene, files.levelFile, false);
    loadedLevels.pop_back();
    loadedLevels.pop_back();
    ASSERT_TRUE(saved);
    EXPECT_EQ(pixelsOf(other.textures[0]), "\x01\x02\x03\x04\x05\x06");
    EXPECT_EQ(pixelsOf(other.lightmaps[0]), "\x01\x02\x03\x04\x05\x06");
    EXPECT_FALSE(elsewhere.textures[0].holdsPixels());
}

namespace {

// An object record with everything a version-2 record can carry: the base
// pose, channels and envelopes given whole.
std::string fullRecord(const leveltest::Head& h, const std::string& body, const std::string& channels,
                       uint32_t channelCount, const std::string& envelopes, uint32_t envelopeCount) {
    leveltest::Bytes b;
    b.u8(h.kind).i32(h.flags).i32(h.material).i32(h.lightmap).u32(h.depth).str(h.name).str(h.script);
    for (int i = 0; i < 3; ++i) b.str(h.slots[i]).i32(h.slots[i].empty() ? 0 : RECORD_NULL);
    b.vec(h.pos[0], h.pos[1], h.pos[2]).vec(h.rot[0], h.rot[1], h.rot[2]).vec(h.scale[0], h.scale[1], h.scale[2]);
    b.u32(h.count).raw(body).u32(channelCount).raw(channels).u32(envelopeCount);
    if (recordHasBaseTransform(h.kind)) b.i32(1).vec(1, 2, 3).vec(4, 5, 6).vec(7, 8, 9);
    return b.raw(envelopes).bytes();
}

std::string objectSection(const std::string& file) {
    const LevelFileIndex index = indexOf(file);
    EXPECT_EQ(index.error, "");
    const std::string bytes = readFile(file);
    return bytes.substr(static_cast<size_t>(index.offsets[SECTION_OBJECTS]));
}

}  // namespace

// A level file read and written again keeps every record of the kinds the
// writer writes as it was, and a second round gives the same file.
TEST(LevelSave, ALoadedLevelIsWrittenAsItWasRead) {
    using leveltest::Bytes;
    using leveltest::Head;
    TempFolder folder;
    leveltest::File file;
    file.texture(leveltest::storedImage(2, 2, 3, 9));
    file.materialRecord(leveltest::material("stone", {0}));
    file.lightmap(leveltest::storedImage(4, 4, 3, 5));

    Head bone = leveltest::head(RECORD_NULL, "bone");
    bone.flags = 0;
    bone.slots[0] = "box";
    bone.pos[0] = 1.5f;
    bone.rot[1] = 30;
    bone.scale[2] = 2;
    Bytes linear;
    linear.u32(2).i32(INTERPOLATION_LINEAR).f32(24).f32(0).f32(10).str("pos.y").str("walk");
    linear.f32(0).f32(1).f32(10).f32(3);
    Head box = leveltest::head(RECORD_MESH, "box", 2);
    box.flags = 0x1 | 0x4 | 0x40 | 0x200 | 0x400 | 0x800;
    box.material = 0;
    box.lightmap = 0;
    box.script = "boxMade";
    box.slots[1] = "bone";
    box.count = 3;
    Bytes vertices;
    for (int i = 0; i < 3; ++i)
        vertices.vec(i, 1, 2).vec(0, 0, 1).vec(1, 0, 0).vec(0, 1, 0).f32(0.25f * i).f32(0.5f).i32(i + 1).u32(10 + i);
    Bytes bezier;
    bezier.u32(1).i32(INTERPOLATION_BEZIER).f32(30).f32(1).f32(5).str("rot.z").str("fly");
    bezier.f32(1).f32(2).f32(0).f32(1).f32(2).f32(3);
    Bytes envelope;
    envelope.str("bone").i32(RECORD_NULL).u32(2).u32(10).f32(100).u32(12).f32(25);
    Head sun = leveltest::head(RECORD_SPOT_LIGHT, "sun");
    sun.flags = 0;
    sun.pos[1] = 9;
    sun.scale[0] = 5;
    sun.scale[1] = 50;
    sun.scale[2] = 30;
    sun.count = 1;
    Bytes light;
    light.vec(1, 0.5f, 0.25f).vec(2, 0.75f, 0).vec(0, 0, 0).vec(0, 0, 0).f32(3).f32(0).i32(0).u32(0);

    std::string objects;
    for (const std::string& record : {fullRecord(bone, "", linear.bytes(), 1, "", 0),
                                      fullRecord(box, vertices.bytes(), bezier.bytes(), 1, envelope.bytes(), 1),
                                      fullRecord(sun, light.bytes(), "", 0, "", 0)}) {
        file.objectRecord(record);
        objects += record;
    }

    leveltest::Loading first;
    ASSERT_TRUE(first.load(file, "original.kxl"));
    ASSERT_TRUE(saveQuietly(first.scene, folder / "once.kxl", false));
    EXPECT_EQ(objectSection(folder / "once.kxl").substr(4 * 3), objects);

    leveltest::Loading second;
    ASSERT_TRUE(second.load("once.kxl", readFile(folder / "once.kxl")));
    ASSERT_TRUE(saveQuietly(second.scene, folder / "twice.kxl", false));
    EXPECT_EQ(readFile(folder / "twice.kxl"), readFile(folder / "once.kxl"));
}

namespace {

// A 16 x 16 picture of one grey at the path.
void writePicture(const std::string& file, unsigned char grey) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::vector<unsigned char> pixels(16 * 16 * 3, grey);
    ASSERT_TRUE(saveImage(absolute(file), imagetest::record(pixels, 16, 16, 3)));
}

}  // namespace

// A level saved with references stores, for each picture, the way from the
// level file's folder to it: the game folder moved elsewhere (a release,
// another machine) loads from its new place, its pictures found beside the
// level and in the folders around it.
TEST(LevelSave, ReferencesLeadFromTheLevelFileWhereverTheGameGoes) {
    const std::string res = scripttest::resources();
    for (const char* game : {"old-game", "new-game"}) std::filesystem::remove_all(res + game);
    writePicture(res + "old-game/pictures/wall.bmp", 10);
    writePicture(res + "old-game/levels/floor.bmp", 20);
    writePicture(res + "old-game/levels/maps/lit.bmp", 30);
    leveltest::File file;
    file.texture(leveltest::imageFile(res + "old-game/pictures/wall.bmp", ""))
        .texture(leveltest::imageFile(res + "old-game/levels/floor.bmp", ""));
    file.materialRecord(leveltest::material("stone", {0, 1}));
    file.lightmap(leveltest::imageFile(res + "old-game/levels/maps/lit.bmp", ""));
    std::filesystem::create_directories(res + "old-game/levels");
    {
        leveltest::Loading first;
        ASSERT_TRUE(first.load(file, "old-game/levels/first.kxl"));
        // Named as a game names it, in the resource folder (the working folder of a game).
        const std::filesystem::path working = std::filesystem::current_path();
        std::filesystem::current_path(res);
        const bool saved = saveQuietly(first.scene, "old-game/levels/saved.kxl", true);
        std::filesystem::current_path(working);
        ASSERT_TRUE(saved);
    }
    std::filesystem::rename(res + "old-game", res + "new-game");

    leveltest::Loading moved;
    ASSERT_TRUE(moved.scene.load(Path("new-game/levels/saved.kxl"))) << moved.scene.loadFailure;
    ASSERT_EQ(moved.scene.textures.size(), 2u);
    EXPECT_EQ(moved.scene.textures[0].absolutePath, res + "new-game/pictures/wall.bmp");
    EXPECT_EQ(moved.scene.textures[1].absolutePath, res + "new-game/levels/floor.bmp");
    ASSERT_EQ(moved.scene.lightmaps.size(), 1u);
    EXPECT_EQ(moved.scene.lightmaps[0].absolutePath, res + "new-game/levels/maps/lit.bmp");
    std::filesystem::remove_all(res + "new-game");
}

// A texture a material found in a texture library has no file a reference
// could name: a save with references stores its pixels, and the level loads
// back.
TEST(LevelSave, ATextureFromALibraryLoadsBackFromASaveWithReferences) {
    ImageFiles files;
    const std::string packed = "packed-by-reference.bmp";
    writePicture(files.folder / packed, 77);
    ASSERT_NO_FATAL_FAILURE(files.loadLibrary("reference.kxt", packed));

    CurrentLevel c;
    c.scene.add("paint", "material");
    TextureImage fromLibrary = files.fromFile(scripttest::resources() + packed);  // as Material::addTexture keeps it
    fromLibrary.width = fromLibrary.height = 16;
    c.scene.textures.pushBack(fromLibrary);
    c.scene.textureCount = 1;
    c.scene.materials[0]->textureSlots[0] = 0;
    const bool saved = saveQuietly(c.scene, scripttest::resources() + "library-level.kxl", true);
    textureLibrary.libraries.erase(static_cast<int>(textureLibrary.libraries.size()) - 1);
    ASSERT_TRUE(saved);

    leveltest::Loading back;
    ASSERT_TRUE(back.scene.load(Path("library-level.kxl"))) << back.scene.loadFailure;
    ASSERT_EQ(back.scene.textures.size(), 1u);
    EXPECT_FALSE(back.scene.textures[0].external);
    EXPECT_EQ(leveltest::uploads().pixel, std::vector<unsigned char>(3, 77));
}
