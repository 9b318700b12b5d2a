// Probing a real driver: a GLUT window on the test display (Mesa under Xvfb).
// GLUT can be initialised once per process and ends the process without a
// display, so the window is made once and the tests skip without DISPLAY.
// The process's logs are private (test_main.cpp), so they are read back whole.

#include <gtest/gtest.h>
#include "gl.hpp"

#include <string>
#include <vector>

#include "Log.hpp"
#include "PlatformName.hpp"
#include "overlay_gl_support.hpp"
#include "shell_tables.hpp"

namespace {

// Calling rfind with position 0 tests just the start of the line, so text further along never
// matches; an empty list gives false.
bool hasLine(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0) return true;
    return false;
}

// Makes the window once per process; false without a display.
bool openWindow() {
    // The static holds the first result, failure included, so later calls neither try again nor
    // make a second window.
    static bool open = overlaygl::createWindow("hardware", 64, 64) > 0;
    return open;
}

class HardwareGl : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip leaves SetUp at once, yet GoogleTest still runs TearDown, which therefore
        // checks conf before writing to it.
        if (!openWindow()) GTEST_SKIP() << "no display";
        registerShellTables();
        saved = hardware;
        savedDebug = conf->minimumHardwareDebug;
    }
    void TearDown() override {
        // Setting the entry to nil takes away what a test put there for this platform, so the next
        // init() doesn't pick it up; without an entry it changes nothing.
        script()->run(std::string("hardware.compatibility['") + platformName + "'] = nil");
        if (conf) conf->minimumHardwareDebug = savedDebug;
        // Of the saved Hardware just the hidden extensions go back. The capability flags stay as
        // the last test left them, so each test probes again or sets the flags it checks.
        hardware.hiddenExtensions = saved.hiddenExtensions;
    }
    Hardware saved;
    bool savedDebug = false;
};

TEST_F(HardwareGl, ProbesTheDriver) {
    // The tail has to exist before init(), since the checks below count lines from the probe's
    // first one.
    overlaygl::RendererLogTail log;
    ASSERT_TRUE(hardware.init());
    // Mesa offers assembly fragment programs and names itself neither NVIDIA nor ATI.
    EXPECT_TRUE(hardware.fragmentProgram);
    EXPECT_TRUE(hardware.vertexProgram);
    EXPECT_TRUE(hardware.vbo);
    EXPECT_EQ(hardware.vendor, "unknown");
    EXPECT_EQ(luaText("hardware.fragmentProgram"), "true");
    EXPECT_TRUE(hardware.compatibility.shaders);
    EXPECT_EQ(hardware.compatibility.mixer1_fp, "shaders/mixer1.fp");

    std::vector<std::string> lines = log.lines();
    // A fatal check, because the indexing below would run past the end of a shorter list.
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0].rfind("VENDOR:", 0), 0u);
    EXPECT_EQ(lines[1].rfind("RENDERER:", 0), 0u);
    EXPECT_EQ(lines[2].rfind("VERSION:", 0), 0u);
    EXPECT_EQ(lines[3], "MAX_LIGHTS:8");
    // The three keys of the compatibility entry that was chosen. Here each is the general one; a
    // script entry for the platform puts its name in the first place.
    EXPECT_EQ(lines[4], "['all']['all']['all']");
    EXPECT_EQ(lines[5], "FRAGMENT PROGRAM SUPPORT");
}

TEST_F(HardwareGl, HiddenExtensionsTakeTheFallbacks) {
    // Names are separated by spaces, as in OpenGL's own extension string. Vertex programs and
    // shader objects aren't listed and must stay on.
    hardware.hiddenExtensions = "GL_ARB_fragment_program GL_ARB_vertex_buffer_object";
    overlaygl::RendererLogTail log;
    ASSERT_TRUE(hardware.init());
    EXPECT_FALSE(hardware.fragmentProgram);
    EXPECT_FALSE(hardware.vbo);
    EXPECT_TRUE(hardware.vertexProgram);
    EXPECT_TRUE(hardware.shaderObjects);
    std::vector<std::string> lines = log.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "FRAGMENT PROGRAM DISABLED");
}

TEST_F(HardwareGl, WithoutMultitexturingInitFailsAndChangesNoFlag) {
    hardware.hiddenExtensions = "GL_ARB_multitexture";
    // The two flags start with opposite values, so a failed init() that reset both, or set both,
    // would show.
    hardware.fragmentProgram = false;
    hardware.vbo = true;
    overlaygl::RendererLogTail log;
    EXPECT_FALSE(hardware.init());
    EXPECT_FALSE(hardware.fragmentProgram);
    EXPECT_TRUE(hardware.vbo);
    std::vector<std::string> lines = log.lines();
    // The probe stops after vendor, renderer, version and light count, before a compatibility line
    // is written.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines.back().rfind("MAX_LIGHTS:", 0), 0u);
}

TEST_F(HardwareGl, AScriptEntryWithoutShadersDisablesThePrograms) {
    // The entry is nested as platform, then 'all', then 'all'. With shaders = false the three
    // program flags go off though the driver has them, while vbo isn't a program and stays on.
    ASSERT_TRUE(script()->run(std::string("hardware.compatibility['") + platformName +
                              "'] = {all = {all = {slowTextureLevel = true, shaders = false, "
                              "mixer1_hardware_vp = 'a', mixer2_hardware_vp = 'b', mixer3_hardware_vp = 'c', "
                              "mixer1_fp = 'd', mixer2_fp = 'e', mixer3_fp = 'f'}}}"));
    overlaygl::RendererLogTail log;
    ASSERT_TRUE(hardware.init());
    EXPECT_FALSE(hardware.fragmentProgram);
    EXPECT_FALSE(hardware.vertexProgram);
    EXPECT_FALSE(hardware.shaderObjects);
    EXPECT_TRUE(hardware.vbo);
    std::vector<std::string> lines = log.lines();
    EXPECT_TRUE(hasLine(lines, std::string("['") + platformName + "']['all']['all']"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "FRAGMENT PROGRAM DISABLED");
}

TEST_F(HardwareGl, MinimumHardwareDebugAroundProbing) {
    ASSERT_TRUE(script()->run("engine.minimumHardwareDebug = true"));
    overlaygl::RendererLogTail log;
    // Called on both sides of init(), it logs its line twice: 1 line, then the 6 of the probe,
    // then 1 more make the 8 expected below.
    hardware.minimumDebug();
    ASSERT_TRUE(hardware.init());
    hardware.minimumDebug();
    // The second call has to clear what init() found, so the flags are read after it.
    EXPECT_FALSE(hardware.fragmentProgram || hardware.vertexProgram || hardware.shaderObjects || hardware.vbo);
    std::vector<std::string> lines = log.lines();
    const std::string debug = "Minimum Hardware Debug enabled, all extensions have been DISABLED";
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], debug);
    EXPECT_EQ(lines[1].rfind("VENDOR:", 0), 0u);
    EXPECT_EQ(lines[6], "FRAGMENT PROGRAM DISABLED");
    EXPECT_EQ(lines[7], debug);
}

}  // namespace
