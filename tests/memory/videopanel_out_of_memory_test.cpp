// A video panel asked for a slot or parameter number within its limits whose
// storage cannot be allocated: one console line, the panel as it was, and the
// engine goes on.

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
        // Small blocks: the lists at their limits are a kilobyte and 64 KB.
        RefuseAllocations refuse(512);
        EXPECT_FALSE(panel.load(videoPanelSlotLimit, ""));
        EXPECT_EQ(scripttest::lastMessage(), "VideoPanel error: no memory for 32 slots");
        panel.shaderParameter(videoPanelParameterLimit, FloatVector4d(1, 1, 1, 1));
        EXPECT_EQ(scripttest::lastMessage(), "VideoPanel error: no memory for 4096 parameters");
        EXPECT_GT(RefuseAllocations::refused(), 0u);
    }
    EXPECT_EQ(panel.slots.size(), 2u);
    ASSERT_EQ(panel.shaderParameters.size(), 2u);
    EXPECT_EQ(panel.shaderParameters[1].w, 4);
    EXPECT_TRUE(panel.load(3, ""));
    EXPECT_EQ(panel.slots.size(), 3u);
}
