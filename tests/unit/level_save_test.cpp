// Writing a level file: relative image paths, the object section's table and
// records in scene-graph order with their depths, and the whole file.
#include <gtest/gtest.h>

#include <sstream>

#include "LittleEndian.hpp"
#include "ikchain.hpp"
#include "levelFileIndex.hpp"
#include "levelSave.hpp"
#include "light.hpp"
#include "scene_test_support.hpp"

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
