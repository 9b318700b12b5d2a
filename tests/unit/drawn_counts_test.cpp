// Counts a script hands to an element as a list length, past what a frame
// can draw: one console line each, the element as it was, and no list grown.
// Getters of a video panel grow nothing at all.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "ScriptConsole.hpp"
#include "hair.hpp"
#include "hair_test_support.hpp"
#include "hardware.hpp"
#include "objects.hpp"
#include "particle.hpp"
#include "particle2d.hpp"
#include "script_test_support.hpp"
#include "videopanel.hpp"

namespace {

// A small valid set of every element kind, built anew for each case so that one refused count
// cannot affect the next. The draws in the constructor matter: they bring the pools and the strand
// list to 10, the sizes expectUnchanged compares with.
struct Elements {
    Particle particle;
    Particle2d particle2d;
    Object mesh;
    Hair hair;
    VideoPanel panel;

    Elements() {
        hardware.vbo = false;
        particle.number = 10;
        particle.draw();
        particle2d.number = 10;
        particle2d.draw();
        hairtest::addTriangle(mesh, FloatVector3d(0, 0, 0), FloatVector3d(1, 0, 0), FloatVector3d(0, 0, 1),
                              FloatVector3d(0, 1, 0));
        // hair points at mesh, which is declared ahead of it and therefore outlives it.
        hair.object = &mesh;
        hair.number = 10;
        hair.draw();
        // Loading slot 2 and setting parameter 2 make both lists two long, the sizes that must
        // survive a refusal.
        panel.load(2, "");
        panel.shaderParameter(2, FloatVector4d(1, 2, 3, 4));
    }

    // Every element as set up above.
    void expectUnchanged() const {
        // A refused count is not left in the field: number is back at 10 after the draw.
        EXPECT_EQ(particle.number, 10);
        EXPECT_EQ(particle.poolSize, 10);
        EXPECT_EQ(particle2d.number, 10);
        EXPECT_EQ(particle2d.poolSize, 10);
        EXPECT_EQ(hair.number, 10);
        EXPECT_EQ(hair.segments, 3);
        EXPECT_EQ(hair.strands.size(), 10u);
        EXPECT_EQ(panel.slots.size(), 2u);
        EXPECT_EQ(panel.shaderParameters.size(), 2u);
    }
};

struct CountCase {
    const char* line;  // the console line; "" for none
    // May hold expectations of its own, for calls whose return value also matters.
    std::function<void(Elements&)> ask;
};

TEST(DrawnCounts, CountsPastWhatAFrameDrawsAreRefusedWithALine) {
    const CountCase cases[] = {
        {"Particle error: 1000000 particles are more than the 65536 a frame draws",
         [](Elements& e) {
             e.particle.number = 1e6f;
             e.particle.draw();
         }},
        {"Particle error: 2147483647 particles are more than the 65536 a frame draws",
         [](Elements& e) {
             // 1e30 does not fit an int; the line shows it capped at 2147483647.
             e.particle.number = 1e30f;
             e.particle.draw();
         }},
        {"Particle2d error: 1000000 particles are more than the 65536 a frame draws",
         [](Elements& e) {
             e.particle2d.number = 1000000;
             e.particle2d.draw();
         }},
        {"Hair error: 1000000 strands of 4 points are more than the 65536 a frame draws",
         [](Elements& e) {
             e.hair.number = 1000000;
             e.hair.draw();
         }},
        {"Hair error: 2147483647 strands of 4 points are more than the 65536 a frame draws",
         [](Elements& e) {
             // Times 4 points this exceeds an int, so the limit has to be checked without an int
             // product.
             e.hair.number = INT_MAX;
             e.hair.draw();
         }},
        {"Hair error: 10 strands of 2147483648 points are more than the 0 a frame draws",
         [](Elements& e) {
             // INT_MAX segments mean 2147483647 + 1 = 2147483648 points a strand, itself past an
             // int. Not one such strand fits, hence the limit of 0 in the line.
             e.hair.segments = INT_MAX;
             e.hair.draw();
         }},
        {"VideoPanel error: slot 33 is past the 32 slots a panel draws with",
         [](Elements& e) { EXPECT_FALSE(e.panel.load(33, "")); }},
        {"VideoPanel error: parameter 4097 is past the 4096 parameters a panel draws with",
         [](Elements& e) { e.panel.shaderParameter(4097, FloatVector4d(1, 1, 1, 1)); }},
        {"VideoPanel error: slot 2147483647 is past the 32 slots a panel draws with",
         [](Elements& e) { e.panel.autoplay(INT_MAX, true); }},
        {"VideoPanel error: slot 10000000 is past the 32 slots a panel draws with",
         [](Elements& e) { EXPECT_EQ(e.panel.frame(10000000), 0); }},
        {"VideoPanel error: parameter 10000000 is past the 4096 parameters a panel draws with",
         [](Elements& e) {
             const FloatVector4d far = e.panel.shaderParameter(10000000);
             EXPECT_EQ(far.x + far.y + far.z + far.w, 0);
         }},
        {"",
         [](Elements& e) {
             // Slots 32 and 3 and parameter 4096 are within the limits but past the two entries
             // set up, so these calls print nothing, read as zero and leave both lists at two.
             e.panel.frame(32, 5);
             e.panel.fps(3, 25);
             EXPECT_EQ(e.panel.fps(32), 0);
             const FloatVector4d unset = e.panel.shaderParameter(4096);
             EXPECT_EQ(unset.x + unset.y + unset.z + unset.w, 0);
         }},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.line);
        Elements e;
        // Cleared after the setup and before the call, so a line found below comes from the call.
        scripttest::clearConsole();
        c.ask(e);
        if (*c.line)
            EXPECT_EQ(scripttest::lastMessage(), c.line);
        else
            EXPECT_TRUE(console()->messages.empty());
        e.expectUnchanged();
    }
}

// The largest counts are taken.
TEST(DrawnCounts, TheLimitsThemselvesAreDrawn) {
    Elements e;
    scripttest::clearConsole();
    e.particle.number = 65536;
    e.particle.draw();
    e.hair.number = 65536;
    e.hair.draw();
    EXPECT_TRUE(e.panel.load(videoPanelSlotLimit, ""));
    e.panel.shaderParameter(videoPanelParameterLimit, FloatVector4d(1, 1, 1, 1));
    EXPECT_TRUE(console()->messages.empty());
    // The limits are inclusive: 65536 particles, 65536 strands, slot 32 and parameter 4096 are
    // taken, while 33 and 4097 are refused above.
    EXPECT_EQ(e.particle.poolSize, 65536);
    EXPECT_EQ(e.hair.strands.size(), 65536u);
    EXPECT_EQ(e.panel.slots.size(), 32u);
    EXPECT_EQ(e.panel.shaderParameters.size(), 4096u);
}

}  // namespace
