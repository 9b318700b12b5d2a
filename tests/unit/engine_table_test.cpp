/*
 * Runs script lines against the Lua engine table and the clock globals, then checks the C++ side:
 * conf, engineTime or the recorded mode changes. The fixture registers the tables, saves conf and
 * puts recordModeCall in place of the screen mode changer, so engine.window.apply() ends in a list
 * the tests can read. The window tests follow one path: a script writes the requested values,
 * apply() turns them into a mode call, and the current values tell what was taken. The request
 * itself has to survive, so both sets are compared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "GlutMac.hpp"
#include "shell_tables.hpp"
#include "timeingMac.hpp"

namespace {

// One call of the screen mode changer. recordModeCall fills it by position, so the members must
// stay in the order of that function's parameters.
struct ModeCall {
    int width, height, bitDepth;
    bool fullscreen;
};
// Lives for the whole program, so SetUp empties it; otherwise the size checks would count calls of
// earlier tests.
std::vector<ModeCall> modeCalls;
// Whether the display refuses the full-screen switch (its mode is not there).
bool switchRefused = false;

// Matches the signature of ScreenResolutionChanger. It records the call even when the switch is
// refused, so a test can see what was asked for.
void recordModeCall(int width, int height, int bitDepth, bool fullscreen) {
    modeCalls.push_back({width, height, bitDepth, fullscreen});
    // A windowed request takes effect regardless of switchRefused, a full-screen one only when
    // nothing refuses it. After a refusal glutIsFullscreen keeps its old value, which is the only
    // sign of the refusal this function gives.
    if (!fullscreen || !switchRefused) glutIsFullscreen = fullscreen;
}

class EngineTable : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables must be registered before a test runs its first script line.
        registerShellTables();
        // A copy by value: the scripts write straight into *conf, and TearDown puts this copy back
        // for the next test.
        saved = *conf;
        screenResolutionChanger = recordModeCall;
        modeCalls.clear();
        switchRefused = false;
    }
    void TearDown() override {
        // recordModeCall may have left this true after a full-screen test.
        glutIsFullscreen = false;
        *conf = saved;
        screenResolutionChanger = savedChanger;
        hardware.modeSource = nullptr;
    }
    Conf saved;
    // Initialised when the fixture is constructed, before SetUp replaces the hook, so it holds the
    // changer that was there before.
    ScreenResolutionChanger savedChanger = screenResolutionChanger;
};

// Two script names share conf->quality: each is written once and read back through the other.
TEST_F(EngineTable, WaterAndRendererQualityAreOneValue) {
    ASSERT_TRUE(script()->run("engine.water = 'good'"));
    EXPECT_EQ(luaText("engine.renderer.quality"), "good");
    EXPECT_EQ(conf->quality, "good");
    ASSERT_TRUE(script()->run("engine.renderer.quality = 'bad'"));
    EXPECT_EQ(luaText("engine.water"), "bad");
}

// Each assignment must show in its conf member at once, without an apply. A fraction given to an
// int member is cut, not rounded: 600.7 becomes 600.
TEST_F(EngineTable, FieldsAreBoundLive) {
    struct Case {
        const char* assignment;
        std::function<bool()> holds;
    };
    Conf& c = *conf;
    const Case cases[] = {
        {"engine.window.size.x = 800", [&] { return c.requestedWidth == 800; }},
        {"engine.window.size.y = 600.7", [&] { return c.requestedHeight == 600; }},
        {"engine.window.bitDepth = 16", [&] { return c.requestedBitDepth == 16; }},
        {"engine.window.windowed = false", [&] { return !c.requestedWindowed; }},
        {"engine.title = 'Game'", [&] { return c.title == "Game"; }},
        {"engine.glow.exposure = 2.5", [&] { return c.glowExposure == 2.5f; }},
        {"engine.blur.on = true", [&] { return c.blurOn; }},
        {"engine.framebufferEffect.layer6 = 'l6.bmp'", [&] { return c.framebufferEffectLayer6 == "l6.bmp"; }},
        {"engine.framebufferEffect.parameter4.w = 3", [&] { return c.framebufferEffectParameter4.w == 3.0f; }},
        {"engine.sun.pos.z = -2", [&] { return c.sunPos.z == -2.0f; }},
        {"engine.sun.color.g = 0.25", [&] { return c.sunColor.g == 0.25f; }},
        {"engine.picker.scale.y = 4", [&] { return c.pickerScale.y == 4.0f; }},
        {"engine.picker.clip.far = 12", [&] { return c.pickerClipFar == 12.0f; }},
        {"engine.picker.draw = 'pick'", [&] { return c.pickerDraw == "pick"; }},
        {"engine.rift.extraHeight = 1.5", [&] { return c.riftExtraHeight == 1.5f; }},
        {"engine.textureLevel = 2", [&] { return c.textureLevel == 2; }},
        {"engine.limitFps = 30", [&] { return c.limitFps == 30.0f; }},
        {"engine.minimumHardwareDebug = true", [&] { return c.minimumHardwareDebug; }},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(script()->run(k.assignment)) << k.assignment;
        EXPECT_TRUE(k.holds()) << k.assignment;
    }
    // The other direction: a value changed in C++ is read by the script without registering again.
    c.version = "9.9";
    EXPECT_EQ(luaText("engine.version"), "9.9");
}

TEST_F(EngineTable, ClockGlobalsReadTheFrameClock) {
    // The fixture restores only conf, so this test puts the global clock back itself.
    EngineTime savedTime = engineTime;
    engineTime.fps = 30;
    engineTime.timeScale = 2;
    // 0.5 is exact in binary, so the float prints as 0.5 with no rounding digits.
    engineTime.frameTime = 0.5f;
    engineTime.frame = 7;
    EXPECT_EQ(luaText("fps"), "30");
    EXPECT_EQ(luaText("time"), "2");
    EXPECT_EQ(luaText("frameTime"), "0.5");
    EXPECT_EQ(luaText("engine.frame"), "7");
    engineTime = savedTime;
}

TEST_F(EngineTable, PauseAndResume) {
    ASSERT_TRUE(script()->run("engine.pause()"));
    EXPECT_TRUE(conf->paused);
    ASSERT_TRUE(script()->run("engine.resume()"));
    EXPECT_FALSE(conf->paused);
}

TEST_F(EngineTable, SaveFramebufferTakesExactlyOnePath) {
    for (const char* misuse : {"engine.saveFramebuffer()", "engine.saveFramebuffer('a.tga', 'b.tga')"}) {
        markConsole();
        // The script still succeeds: a wrong number of arguments is reported on the console, not
        // raised as a Lua error, and no path is stored.
        ASSERT_TRUE(script()->run(misuse));
        EXPECT_EQ(lastConsoleLine(), "saveframebuffer args error") << misuse;
        EXPECT_FALSE(conf->screenshotPath.set());
    }
    ASSERT_TRUE(script()->run("engine.saveFramebuffer('shots/one.tga')"));
    EXPECT_EQ(conf->screenshotPath.getRelative(), "shots/one.tga");
}

TEST_F(EngineTable, ApplyWithNothingChangedDoesNothing) {
    ASSERT_TRUE(script()->run("engine.window.apply()"));
    EXPECT_TRUE(modeCalls.empty());
}

TEST_F(EngineTable, ApplyWindowedTakesTheRequestAsItIs) {
    ASSERT_TRUE(script()->run("engine.window.size.x = 1000 engine.window.size.y = 700 engine.window.apply()"));
    ASSERT_EQ(modeCalls.size(), 1u);
    EXPECT_EQ(modeCalls[0].width, 1000);
    EXPECT_EQ(modeCalls[0].height, 700);
    EXPECT_FALSE(modeCalls[0].fullscreen);
    EXPECT_EQ(conf->currentWidth, 1000);
    EXPECT_EQ(conf->currentHeight, 700);
}

// Width 2^31 - 1 is limited to 16384 and height -3 is raised to 1, in the mode call and in the
// current values alike. The script still reads its own 2147483647.
TEST_F(EngineTable, ApplyKeepsTheWindowWithinWhatItCanHave) {
    ASSERT_TRUE(script()->run("engine.window.size.x = 2^31 - 1 engine.window.size.y = -3 engine.window.apply()"));
    ASSERT_EQ(modeCalls.size(), 1u);
    EXPECT_EQ(modeCalls[0].width, 16384);
    EXPECT_EQ(modeCalls[0].height, 1);
    EXPECT_EQ(conf->currentWidth, 16384);
    EXPECT_EQ(conf->currentHeight, 1);
    EXPECT_EQ(luaText("engine.window.size.x"), "2147483647");
}

// The request of 1000 x 700 lies between these modes: it is 200 and 100 away from the first, 280
// and 324 from the second.
Array<ScreenMode> twoModes() {
    Array<ScreenMode> modes;
    modes.pushBack({800, 600, 32, 60});
    modes.pushBack({1280, 1024, 32, 60});
    return modes;
}

TEST_F(EngineTable, ApplyFullScreenUsesTheNearestModeAndKeepsTheRequest) {
    hardware.modeSource = twoModes;
    ASSERT_TRUE(
        script()->run("engine.window.size.x = 1000 engine.window.size.y = 700 engine.window.bitDepth = 24 "
                      "engine.window.windowed = false engine.window.apply()"));
    ASSERT_EQ(modeCalls.size(), 1u);
    EXPECT_TRUE(modeCalls[0].fullscreen);
    EXPECT_EQ(modeCalls[0].width, 800);
    EXPECT_EQ(modeCalls[0].height, 600);
    // The requested 24 bits give way to the 32 of the chosen mode.
    EXPECT_EQ(modeCalls[0].bitDepth, 32);
    EXPECT_EQ(conf->currentWidth, 800);
    EXPECT_EQ(conf->currentHeight, 600);
    EXPECT_EQ(conf->currentBitDepth, 32);
    EXPECT_FALSE(conf->currentWindowed);
    EXPECT_EQ(luaText("engine.window.size.x"), "1000");
    EXPECT_EQ(luaText("engine.window.size.y"), "700");
    EXPECT_EQ(luaText("engine.window.bitDepth"), "24");

    // The current values differ from the request, so applying again switches again.
    modeCalls.clear();
    ASSERT_TRUE(script()->run("engine.window.apply()"));
    EXPECT_EQ(modeCalls.size(), 1u);
}

TEST_F(EngineTable, ApplyFullScreenWithoutAnyDisplayModeKeepsTheRequest) {
    // An empty list leaves no nearest mode to choose, so the requested size goes to the changer as
    // it is.
    hardware.modeSource = [] { return Array<ScreenMode>(); };
    switchRefused = true;
    ASSERT_TRUE(
        script()->run("engine.window.size.x = 1000 engine.window.size.y = 700 engine.window.windowed = false "
                      "engine.window.apply()"));
    ASSERT_EQ(modeCalls.size(), 1u);
    EXPECT_EQ(modeCalls[0].width, 1000);
    EXPECT_EQ(modeCalls[0].height, 700);
    EXPECT_EQ(conf->currentWidth, 1000);
    EXPECT_EQ(conf->currentHeight, 700);
    // The switch was refused: the window is still one, and its resizes count.
    EXPECT_TRUE(conf->currentWindowed);
}

}  // namespace
