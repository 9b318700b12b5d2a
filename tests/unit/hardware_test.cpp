/*
 * Checks how extension names are found in a driver's list, how a requested screen mode is matched
 * to the available ones, and how shader settings are looked up in Lua tables by platform, vendor
 * and card. The first tests call plain functions on local data. The later ones share the global
 * hardware object, the configuration and one Lua state through a fixture, which registers the
 * tables first and puts changed values back afterwards. Text evaluated in Lua is compared with the
 * C++ side to show that the two agree.
 */
#include <gtest/gtest.h>

#include "PlatformName.hpp"
#include "shell_tables.hpp"

namespace {

// The name counts as listed when a blank or the end of the string follows it. A longer name that
// merely starts with it does not hide a proper match further on.
TEST(ExtensionTest, NeedsABlankOrTheEndAfterTheName) {
    struct Case {
        const char* extensions;
        bool listed;
    };
    const Case cases[] = {
        {"GL_ARB_multitexture", true},
        {"GL_ARB_multitexture GL_EXT_x", true},
        {"GL_EXT_x GL_ARB_multitexture", true},
        {"GL_ARB_multitexture_x", false},
        {"GL_ARB_multitexture_x GL_EXT_y", false},
        // The search goes on after a match that is only a prefix.
        {"GL_ARB_multitexture_x GL_ARB_multitexture", true},
        // The character before a match is not examined.
        {"XGL_ARB_multitexture GL_EXT_y", true},
        {"GL_ARB_multitextur", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(extensionListed(c.extensions, "GL_ARB_multitexture"), c.listed) << c.extensions;
    // A null list is answered with false, so a caller need not test for it first.
    EXPECT_FALSE(extensionListed(nullptr, "GL_ARB_multitexture"));
}

// A fresh Hardware has no extension string, and the query must then answer false. hiddenExtensions
// overrides extensions: a name present in both is reported as unsupported, while the others stay
// available.
TEST(ExtensionTest, IsExtensionSupportedIsFalseWithoutAString) {
    Hardware h;
    EXPECT_FALSE(h.isExtensionSupported("GL_ARB_multitexture"));
    h.extensions = "GL_ARB_multitexture GL_ARB_vertex_program";
    EXPECT_TRUE(h.isExtensionSupported("GL_ARB_vertex_program"));
    h.hiddenExtensions = "GL_ARB_vertex_program";
    EXPECT_FALSE(h.isExtensionSupported("GL_ARB_vertex_program"));
    EXPECT_TRUE(h.isExtensionSupported("GL_ARB_multitexture"));
}

// Keeps order and duplicates as given, so the caller must list the values in ascending order where
// nearestValue expects that.
Array<unsigned int> values(std::initializer_list<unsigned int> list) {
    Array<unsigned int> a;
    for (unsigned int v : list) a.pushBack(v);
    return a;
}

// The smallest distance wins, and an equal distance goes to the lower value. 912 is 112 away from
// both 800 and 1024 and gives 800; 913 is 113 from 800 but 111 from 1024 and gives 1024. Requests
// outside the range end at the nearer border, and a repeated value does no harm.
TEST(NearestValue, TiesGoToTheLowerValue) {
    struct Case {
        Array<unsigned int> ascending;
        unsigned int request;
        unsigned int chosen;
    };
    const Case cases[] = {
        {values({800, 1024, 1280}), 900, 800},
        {values({800, 1024, 1280}), 912, 800},  // tie
        {values({800, 1024, 1280}), 913, 1024},
        {values({800, 1024, 1280}), 1024, 1024},  // equal is chosen
        {values({800, 1024, 1280}), 5000, 1280},
        {values({800, 1024, 1280}), 100, 800},
        {values({800, 1024, 1280}), (unsigned int)-1, 1280},  // a negative request is above every value
        {values({16, 32}), 24, 16},
        {values({16, 32}), 28, 32},
        {values({16, 32}), 64, 32},
        {values({16, 32}), 8, 16},
        {values({32}), 8, 32},
        {values({800, 800, 1024}), 100, 800},
    };
    for (const Case& c : cases) EXPECT_EQ(nearestValue(c.ascending, c.request), c.chosen) << c.request;
}

// Keeps the given order, which lets the tests below pass modes unsorted.
Array<ScreenMode> modes(std::initializer_list<ScreenMode> list) {
    Array<ScreenMode> a;
    for (const ScreenMode& m : list) a.pushBack(m);
    return a;
}

// Width is settled first, then height among the modes of that width, then depth among what is
// left. For 912 x 700 x 24 the width tie gives 800, whose only mode has height 600 and depth 32. A
// width of -1 turns into the largest unsigned value and so picks 1280, whose only height is 1024
// although 600 was asked for.
TEST(ValidateScreenMode, ChoosesWidthThenHeightThenDepth) {
    // The modes are deliberately out of order: nearestScreenMode must not rely on a sorted list.
    Array<ScreenMode> three = modes({{1280, 1024, 32, 60}, {800, 600, 32, 60}, {1024, 768, 32, 60}});
    struct Case {
        int width, height, bitDepth;
        unsigned int w, h, d;
    };
    const Case cases[] = {
        {900, 700, 32, 800, 600, 32},
        {912, 700, 24, 800, 600, 32},
        {5000, 5000, 64, 1280, 1024, 32},
        {-1, 600, 32, 1280, 1024, 32},
    };
    for (const Case& c : cases) {
        ScreenMode m = nearestScreenMode(three, c.width, c.height, c.bitDepth);
        EXPECT_EQ(m.width, c.w);
        EXPECT_EQ(m.height, c.h);
        EXPECT_EQ(m.bitDepth, c.d);
    }

    // 24 is 8 away from both depths and gives 16 although 32 is listed first, so a tie follows the
    // value and not the position. 28 is 4 from 32 and 12 from 16.
    Array<ScreenMode> depths = modes({{1024, 768, 32, 60}, {1024, 768, 16, 60}});
    EXPECT_EQ(nearestScreenMode(depths, 1024, 768, 24).bitDepth, 16u);
    EXPECT_EQ(nearestScreenMode(depths, 1024, 768, 28).bitDepth, 32u);
    EXPECT_EQ(nearestScreenMode(depths, 1024, 768, 8).bitDepth, 16u);

    // Heights come only from the chosen width.
    Array<ScreenMode> mixed = modes({{800, 600, 32, 60}, {1024, 600, 32, 60}, {1024, 768, 32, 60}});
    // 1000 is 24 from 1024 and 200 from 800; at width 1024 the height 620 is 20 from 600 and 148
    // from 768.
    ScreenMode m = nearestScreenMode(mixed, 1000, 620, 32);
    EXPECT_EQ(m.width, 1024u);
    EXPECT_EQ(m.height, 600u);
}

// An empty list has nothing to choose from, so the three requested numbers come back unchanged.
TEST(ValidateScreenMode, WithoutAnyModeTheRequestStands) {
    ScreenMode m = nearestScreenMode(Array<ScreenMode>(), 1000, 700, 24);
    EXPECT_EQ(m.width, 1000u);
    EXPECT_EQ(m.height, 700u);
    EXPECT_EQ(m.bitDepth, 24u);
}

// The tests below change the global hardware object, the configuration and the Lua state, which
// outlive a single test. A new test that changes another global value needs it saved and restored
// here too.
class HardwareTables : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so registerShellTables must bear being called
    // repeatedly in one process.
    void SetUp() override {
        registerShellTables();
        savedCompatibility = hardware.compatibility;
        savedFlags[0] = hardware.fragmentProgram;
        savedFlags[1] = hardware.vertexProgram;
        savedFlags[2] = hardware.shaderObjects;
        savedFlags[3] = hardware.vbo;
        savedDebug = conf->minimumHardwareDebug;
    }
    void TearDown() override {
        hardware.modeSource = nullptr;
        // The platform's own entry would be preferred over the general one by later lookups, so it
        // must go. Assigning nil to a key that was never set is harmless in Lua, so tests without
        // such an entry can pass here as well.
        script()->run(std::string("hardware.compatibility['") + platformName + "'] = nil");
        hardware.compatibility = savedCompatibility;
        hardware.fragmentProgram = savedFlags[0];
        hardware.vertexProgram = savedFlags[1];
        hardware.shaderObjects = savedFlags[2];
        hardware.vbo = savedFlags[3];
        conf->minimumHardwareDebug = savedDebug;
    }
    // The C++ member holds the settings in force, which Lua reaches as hardwarehack. The Lua table
    // hardware.compatibility holds the candidates to choose from.
    Compatibility savedCompatibility;
    bool savedFlags[4];
    bool savedDebug;
};

// The keys run from platform to vendor to card, with "all" as the general entry at a level. Values
// are compared as text, so a boolean reads "true" or "false" and a missing entry "nil".
TEST_F(HardwareTables, BuiltInCompatibilityTable) {
    struct Case {
        const char* expression;
        const char* value;
    };
    const Case cases[] = {
        {"hardware.compatibility.all.all.all.mixer1_hardware_vp", "shaders/mixer1_hardware.vp"},
        {"hardware.compatibility.all.all.all.mixer3_fp", "shaders/mixer3.fp"},
        {"hardware.compatibility.all.all.all.slowTextureLevel", "true"},
        {"hardware.compatibility.all['NVIDIA Corporation'].all.mixer2_hardware_vp",
         "shaders/mixer2_hardware_nvidia.vp"},
        {"hardware.compatibility.all['NVIDIA Corporation'].all.mixer1_fp", "shaders/mixer1_nvidia.fp"},
        // Later rows under an existing key keep what earlier rows made.
        {"hardware.compatibility.windows.all.all.shaders", "true"},
        {"hardware.compatibility.windows['ATI Technologies Inc.'].all.mixer1_fp", "shaders/mixer1.fp"},
        {"hardware.compatibility.windows['NVIDIA Corporation'].all.mixer3_fp", "shaders/mixer3_nvidia.fp"},
        {"hardware.compatibility.windows.Intel.all.shaders", "false"},
        {"hardware.compatibility.mac", "nil"},
    };
    for (const Case& c : cases) EXPECT_EQ(luaText(c.expression), c.value) << c.expression;
}

TEST_F(HardwareTables, ScreenModesSnapshot) {
    Array<ScreenMode> modes = os()->screenModes();
    EXPECT_EQ(luaText("#hardware.screenModes"), std::to_string(modes.size()));
    // A machine may report no modes, and then only the count is compared. Lua's first entry is
    // number 1 and matches modes[0].
    if (!modes.empty()) {
        EXPECT_EQ(luaText("hardware.screenModes[1].size.x"), std::to_string(modes[0].width));
        EXPECT_EQ(luaText("hardware.screenModes[1].size.y"), std::to_string(modes[0].height));
        EXPECT_EQ(luaText("hardware.screenModes[1].bitDepth"), std::to_string(modes[0].bitDepth));
    }
}

// Stands in for the system's mode list through hardware.modeSource, so the result does not depend
// on the machine's display.
Array<ScreenMode> threeModes() { return modes({{800, 600, 32, 60}, {1024, 768, 32, 60}, {1280, 1024, 32, 60}}); }

TEST_F(HardwareTables, LuaValidateScreenMode) {
    markConsole();
    // select('#', ...) counts the returned values: 0 means that nothing was returned, not even
    // nil. The string '1024' is refused too, although Lua itself would convert it in arithmetic.
    EXPECT_EQ(luaText("select('#', hardware.validateScreenMode(1024, 768))"), "0");
    EXPECT_EQ(lastConsoleLine(), "validateScreenMode error: bad arguments");
    markConsole();
    EXPECT_EQ(luaText("select('#', hardware.validateScreenMode('1024', 768, 32))"), "0");
    EXPECT_EQ(lastConsoleLine(), "validateScreenMode error: bad arguments");

    hardware.modeSource = threeModes;
    // The fraction is dropped before the search. Width 1024 has the single mode 1024 x 768 x 32,
    // which therefore also answers the height 700 and the depth 24.
    ASSERT_TRUE(script()->run("mode = hardware.validateScreenMode(1024.9, 700, 24)"));
    EXPECT_EQ(luaText("mode.x"), "1024");
    EXPECT_EQ(luaText("mode.y"), "768");
    EXPECT_EQ(luaText("mode.bitDepth"), "32");
    // 1152.9 asks for 1152, a tie between 1024 and 1280 (1153 would give 1280).
    ASSERT_TRUE(script()->run("mode = hardware.validateScreenMode(1152.9, 700, 24)"));
    EXPECT_EQ(luaText("mode.x"), "1024");
    hardware.modeSource = nullptr;
}

// Writes pass both ways without registering again: C++ sets vbo and Lua reads it, Lua sets
// fragmentProgram and C++ reads it. vertexProgram is not published under that name, hence the nil.
TEST_F(HardwareTables, FlagsAndChoiceAreBoundLive) {
    hardware.vbo = true;
    EXPECT_EQ(luaText("hardware.vbo"), "true");
    ASSERT_TRUE(script()->run("hardware.fragmentProgram = false hardwarehack.mixer2_fp = 'x.fp'"));
    EXPECT_FALSE(hardware.fragmentProgram);
    EXPECT_EQ(hardware.compatibility.mixer2_fp, "x.fp");
    EXPECT_EQ(luaText("hardware.vertexProgram"), "nil");
}

// The returned text is the path of the entry used. Each level falls back by itself: the vendor is
// found under the "all" platform, while its card is not and becomes "all". Under that platform the
// ATI name has no entry, so the second lookup ends at the general settings.
TEST_F(HardwareTables, LookupFallsBackToAllLevelByLevel) {
    EXPECT_EQ(hardware.chooseCompatibility("NVIDIA Corporation", "GeForce"), "['all']['NVIDIA Corporation']['all']");
    EXPECT_EQ(hardware.compatibility.mixer1_hardware_vp, "shaders/mixer1_hardware_nvidia.vp");
    EXPECT_EQ(hardware.compatibility.mixer3_fp, "shaders/mixer3_nvidia.fp");
    EXPECT_TRUE(hardware.compatibility.shaders);

    EXPECT_EQ(hardware.chooseCompatibility("ATI Technologies Inc.", "Radeon"), "['all']['all']['all']");
    EXPECT_EQ(hardware.compatibility.mixer1_hardware_vp, "shaders/mixer1_hardware.vp");
    EXPECT_TRUE(hardware.compatibility.slowTextureLevel);
}

TEST_F(HardwareTables, AScriptEntryForThisPlatformSteersTheChoice) {
    std::string entry = std::string("hardware.compatibility['") + platformName + "']";
    // Gives all eight settings values unlike the built-in ones, so a value copied from another
    // entry would show.
    ASSERT_TRUE(script()->run(entry + " = {all = {all = {slowTextureLevel = false, shaders = false, "
                                      "mixer1_hardware_vp = 'a', mixer2_hardware_vp = 'b', mixer3_hardware_vp = 'c', "
                                      "mixer1_fp = 'd', mixer2_fp = 'e', mixer3_fp = 'f'}}}"));
    EXPECT_EQ(hardware.chooseCompatibility("Mesa", "llvmpipe"), std::string("['") + platformName + "']['all']['all']");
    EXPECT_FALSE(hardware.compatibility.shaders);
    EXPECT_FALSE(hardware.compatibility.slowTextureLevel);
    EXPECT_EQ(hardware.compatibility.mixer1_hardware_vp, "a");
    EXPECT_EQ(hardware.compatibility.mixer3_fp, "f");
}

TEST_F(HardwareTables, ALookupErrorGoesToTheConsoleAndKeepsTheRest) {
    // No "all" under the platform entry: the vendor level cannot fall back.
    std::string entry = std::string("hardware.compatibility['") + platformName + "']";
    // Once the platform's entry is taken, the search stays inside it and does not return to the
    // general platform. "Mesa" is missing there and so is "all", which makes the lookup fail.
    ASSERT_TRUE(script()->run(entry + " = {Other = {}}"));
    hardware.compatibility.mixer1_fp = "kept.fp";
    markConsole();
    EXPECT_EQ(hardware.chooseCompatibility("Mesa", "llvmpipe"), "");
    EXPECT_FALSE(consoleQuietSinceMark());
    EXPECT_EQ(hardware.compatibility.mixer1_fp, "kept.fp");

    // A leaf that is not a table fails at the first copy.
    ASSERT_TRUE(script()->run(entry + " = {all = {all = 5}}"));
    markConsole();
    hardware.chooseCompatibility("Mesa", "llvmpipe");
    EXPECT_FALSE(consoleQuietSinceMark());
    EXPECT_EQ(hardware.compatibility.mixer1_fp, "kept.fp");
}

// With the debug setting off, minimumDebug leaves the four flags alone; with it on, it clears
// them. They are all set first, so that a flag left out would be noticed.
TEST_F(HardwareTables, MinimumDebugWithdrawsEveryOptionalExtension) {
    hardware.fragmentProgram = hardware.vertexProgram = hardware.shaderObjects = hardware.vbo = true;
    conf->minimumHardwareDebug = false;
    hardware.minimumDebug();
    EXPECT_TRUE(hardware.fragmentProgram && hardware.vertexProgram && hardware.shaderObjects && hardware.vbo);
    conf->minimumHardwareDebug = true;
    hardware.minimumDebug();
    EXPECT_FALSE(hardware.fragmentProgram || hardware.vertexProgram || hardware.shaderObjects || hardware.vbo);
}

}  // namespace
