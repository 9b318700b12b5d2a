// A video panel asked for a slot or parameter number whose storage cannot be
// allocated: one console line, the panel as it was, and the engine goes on.

#include <gtest/gtest.h>

#include "ScriptConsole.hpp"
#include "refusing_allocator.hpp"
#include "script_test_support.hpp"
#include "videopanel.hpp"

TEST(VideoPanelOutOfMemory, SlotsAndParametersStay) {
    VideoPanel panel;
    ASSERT_TRUE(panel.load(2, ""));
    panel.shaderParameter(2, FloatVector4d(1, 2, 3, 4));
    scripttest::clearConsole();
    {
        RefuseAllocations refuse(size_t(8) << 20);
        EXPECT_FALSE(panel.load(1000000000, ""));
        EXPECT_EQ(scripttest::lastMessage(), "VideoPanel error: no memory for 1000000000 slots");
        EXPECT_EQ(panel.frame(2000000000), 0);
        panel.shaderParameter(1000000000, FloatVector4d(1, 1, 1, 1));
        EXPECT_EQ(scripttest::lastMessage(), "VideoPanel error: no memory for 1000000000 parameters");
        const FloatVector4d read = panel.shaderParameter(2147483647);
        EXPECT_EQ(read.x + read.y + read.z + read.w, 0);
        EXPECT_GT(RefuseAllocations::refused(), 0u);
    }
    EXPECT_EQ(panel.slots.size(), 2u);
    ASSERT_EQ(panel.shaderParameters.size(), 2u);
    EXPECT_EQ(panel.shaderParameters[1].w, 4);
    EXPECT_TRUE(panel.load(3, ""));
    EXPECT_EQ(panel.slots.size(), 3u);
}
