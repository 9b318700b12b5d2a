// Level loads when memory runs out on the way.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jpeg_fixture.hpp"
#include "levelLoadProgressive.hpp"
#include "level_load_support.hpp"
#include "refusing_allocator.hpp"
#include "script_test_support.hpp"

// A grey picture is widened to RGB for the texture code. Without the memory
// for that the load fails, rather than hand one byte a pixel to texture code:
// the grey picture (512 KB) is allowed, the widened one (1.5 MB) is not.
TEST(LevelOutOfMemory, AGreyTextureThatCannotBeWidenedFailsTheLoad) {
    const std::string file = scripttest::resources() + "grey.jpg";
    scripttest::writeFile(file, encodeJpeg(std::vector<unsigned char>(1024 * 512, 90), 1024, 512, 1));
    leveltest::Loading l;
    const leveltest::File level = leveltest::File().texture(leveltest::imageFile(file, ""));
    {
        RefuseAllocations refuse(size_t(1) << 20);
        EXPECT_FALSE(l.load(level));
        EXPECT_GT(RefuseAllocations::refused(), 0u);
    }
    EXPECT_NE(l.mainLog().find("Error: no memory to widen the grey picture to RGB"), std::string::npos);
    EXPECT_FALSE(currentlyLoading);
    EXPECT_TRUE(l.load(level, "again.kxl"));
}
