// The OBJ import when memory runs out: the load fails with its message, what
// it made stays in the level, and the engine goes on (the next import works).
// A line without an end costs no more than the line limit.

#include <gtest/gtest.h>

#include <string>

#include "ScriptConsole.hpp"
#include "level.hpp"
#include "level_test_support.hpp"
#include "objects.hpp"
#include "refusing_allocator.hpp"

TEST(ObjOutOfMemory, TheLoadFailsWithItsMessageAndTheEngineGoesOn) {
    leveltest::CurrentLevel current;
    // 20,000 quads: 120,000 vertices, more than 8 MB in one list.
    std::string text = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\ng big\n";
    for (int k = 0; k < 20000; ++k) text += "f 1 2 3 4\n";
    scripttest::writeFile(scripttest::resources() + "big.obj", text);
    scripttest::writeFile(scripttest::resources() + "small.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\ng small\nf 1 2 3\n");
    scripttest::clearConsole();
    {
        RefuseAllocations refuse(size_t(8) << 20);
        EXPECT_FALSE(current.scene.load(Path("big.obj")));
        EXPECT_GT(RefuseAllocations::refused(), 0u);
    }
    EXPECT_FALSE(currentlyLoading);
    ASSERT_FALSE(console()->messages.empty());
    EXPECT_EQ(console()->messages.back().text,
              "obj file '" + scripttest::resources() + "big.obj' could not be read: out of memory");
    const Object* big = current.scene.objectMap.valueOr("big", nullptr);
    ASSERT_NE(big, nullptr);  // made before memory ran out, and kept
    EXPECT_EQ(big->getVertexCount(), 0);
    EXPECT_TRUE(current.scene.load(Path("small.obj")));
    ASSERT_NE(current.scene.objectMap.valueOr("small", nullptr), nullptr);
    EXPECT_EQ(current.scene.objectMap["small"]->getVertexCount(), 3);
}

TEST(ObjOutOfMemory, ALineWithoutAnEndStopsTheImportWithinTheLineLimit) {
    leveltest::CurrentLevel current;
    scripttest::writeFile(scripttest::resources() + "long.obj",
                          "v 0 0 0\nv 1 0 0\nv 1 1 0\ng kept\nf 1 2 3\n#" + std::string(size_t(16) << 20, 'x'));
    scripttest::clearConsole();
    {
        RefuseAllocations refuse(objLineLimit + (size_t(1) << 20));
        EXPECT_FALSE(current.scene.load(Path("long.obj")));
        EXPECT_EQ(RefuseAllocations::refused(), 0u);
    }
    ASSERT_FALSE(console()->messages.empty());
    EXPECT_EQ(console()->messages.back().text, "obj file stopped: line 6 is longer than 1048576 bytes");
    const Object* kept = current.scene.objectMap.valueOr("kept", nullptr);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->vertices.size(), 3u);
}
