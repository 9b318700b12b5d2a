// Writing a level file: relative image paths, the object section's table and
// records in scene-graph order with their depths, and the whole file.
#include <gtest/gtest.h>

#include <sstream>

#include "LittleEndian.hpp"
#include "ikchain.hpp"
#include "image_test_support.hpp"
#include "levelFileIndex.hpp"
#include "levelSave.hpp"
#include "light.hpp"
#include "scene_test_support.hpp"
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
    SceneGraphNode* camera = nullptr;
    Object* top = nullptr;
    NullObject* pivot = nullptr;
    Object* underCamera = nullptr;
    Object* underRoot = nullptr;

    SampleScene() {
        top = elements.mesh(nullptr, {});
        top->name = "top";
        pivot = elements.null(top->node, {});
        pivot->name = "pivot";
        light.name = "lamp";
        elements.hang(pivot->node, OBJECT_LIGHT, &light);
        camera = new SceneGraphNode;  // a camera loaded from a file: no record
        camera->address = ObjectAddress(OBJECT_CAMERA, nullptr);
        camera->parent = &graph.root;
        graph.root.children.push_back(camera);
        underCamera = elements.mesh(camera, {});
        underCamera->name = "seen";
        elements.hang(nullptr, OBJECT_IK_ROOT, &root);
        underRoot = elements.mesh(root.node, {});
        // A shape's node: listed by the root, but without a parent reference.
        SceneGraphNode* shape = new SceneGraphNode;
        shape->address = ObjectAddress(OBJECT_LINE_SPHERE_BOX, nullptr);
        graph.root.children.push_back(shape);
    }
};

}  // namespace

// Records in pre-order, one table entry each, depths counting the nodes that
// get no record.
TEST(LevelSave, ObjectSectionWalks) {
    SampleScene scene;
    EXPECT_EQ(getTotalObjCnt(&scene.graph.root), 5);

    std::ostringstream table, records;
    const unsigned long first = 1000;
    testing::internal::CaptureStdout();
    const unsigned long end = writeObjectsHeader(&scene.graph.root, &table, first);
    writeObjects(&scene.graph.root, &records, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "write object 'top'\nwrite object 'pivot'\nwrite object 'lamp'\nwrite object 'seen'\n"
              "write object ''\n");

    const int sizes[] = {scene.top->size(), scene.pivot->size(), scene.light.size(), scene.underCamera->size(),
                         scene.underRoot->size()};
    std::istringstream entries(table.str());
    unsigned long expected = first;
    for (int size : sizes) {
        uint32_t entry = 0;
        ASSERT_TRUE(readUint32(&entries, entry));
        EXPECT_EQ(entry, expected);
        expected += size;
    }
    EXPECT_EQ(table.str().size(), 5u * 4);
    EXPECT_EQ(end, expected);
    EXPECT_EQ(records.str().size(), end - first);

    EXPECT_EQ(scene.top->depth, 1);
    EXPECT_EQ(scene.pivot->depth, 2);
    EXPECT_EQ(scene.light.depth, 3);
    EXPECT_EQ(scene.underCamera->depth, 2);
    EXPECT_EQ(scene.root.depth, 1);
    EXPECT_EQ(scene.underRoot->depth, 2);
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
        EXPECT_TRUE(saveImage(absolute(bmp), imageRecord(pixels, 2, 1, 3)));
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
    // An image stored in the level file at offset 6, its pixels released after the upload.
    TextureImage stored() const {
        TextureImage image;
        image.absolutePath = String(levelFile);
        image.relativePath = image.absolutePath;
        image.dataOffset = 6;
        image.width = 2;
        image.height = 1;
        image.bytesPerPixel = 3;
        image.dataLoaded = new bool(false);
        return image;
    }
};

std::string pixelsOf(const TextureImage& image) {
    EXPECT_TRUE(image.holdsPixels());
    if (!image.holdsPixels()) return "";
    return std::string(image.data, image.data + image.width * image.height * image.bytesPerPixel);
}

// The record the image writes is as long as it says and carries its pixels.
std::string recordOf(const TextureImage& image) {
    std::ostringstream out;
    image.write(&out);
    EXPECT_EQ(out.str().size(), static_cast<size_t>(image.size()));
    return out.str();
}

void releaseOwn(Array<TextureImage>& images) {
    for (TextureImage& image : images)
        if (image.dataOffset != -1) {
            image.releasePixels();
            delete image.dataLoaded;
        }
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
    // No file and no pixels: stored as zeros of the size it says, never freed memory.
    EXPECT_FALSE(textures[2].external);
    EXPECT_EQ(recordOf(textures[2]).substr(11), std::string(6, '\0'));
    releaseOwn(textures);
    releaseOwn(lightmaps);
}

// With references, images with a file become references with paths relative
// to the level file; images that came stored in a level file stay stored.
TEST(LevelSave, ReferencesKeepStoredImagesStored) {
    ImageFiles files;
    TextureImage absolutePathOnly = files.fromFile("/data/tex/w.bmp");
    TextureImage embeddedEarlier = files.fromFile("textures/w.bmp");
    embeddedEarlier.external = false;  // a save without references stored it
    TextureImage noFile;
    noFile.width = noFile.height = 0;
    Array<TextureImage> textures{absolutePathOnly, embeddedEarlier, files.stored(), noFile};
    Array<TextureImage> lightmaps{files.fromFile("levels/maps/l.bmp"), noFile, files.stored()};
    prepareTexturesForSave(textures, "levels/a.kxl", true);
    prepareLightmapsForSave(lightmaps, "levels/a.kxl", true);

    EXPECT_TRUE(textures[0].external);
    EXPECT_EQ(textures[0].relativePath, "\\data\\tex\\w.bmp");  // different first components
    EXPECT_TRUE(textures[1].external);
    EXPECT_EQ(textures[1].relativePath, "textures\\w.bmp");
    EXPECT_FALSE(textures[2].external);
    EXPECT_EQ(pixelsOf(textures[2]), "\x01\x02\x03\x04\x05\x06");
    EXPECT_FALSE(textures[3].external);  // nothing to refer to

    EXPECT_TRUE(lightmaps[0].external);
    EXPECT_EQ(lightmaps[0].relativePath, "maps\\l.bmp");
    EXPECT_TRUE(lightmaps[1].external);  // a reference with an empty path
    EXPECT_EQ(lightmaps[1].relativePath, "");
    EXPECT_FALSE(lightmaps[2].external);
    EXPECT_EQ(pixelsOf(lightmaps[2]), "\x01\x02\x03\x04\x05\x06");
    releaseOwn(textures);
    releaseOwn(lightmaps);
}
