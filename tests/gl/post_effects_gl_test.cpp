// The full-screen post effects on Mesa: the glow, the screen blur and the
// framebuffer effect drawn over a test picture in the 800 x 600 window, with
// the shipped programs (from the build's tools folder) or with small
// programs that show the effects' texture bookkeeping; their buffer sizing and
// its log lines, the locals they upload, and the cases that leave the frame
// alone.

#include <gtest/gtest.h>
#include "gl.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "blur.hpp"
#include "conf.hpp"
#include "framebufferEffect.hpp"
#include "glow.hpp"
#include "hardware.hpp"
#include "level.hpp"
#include "overlay_gl_support.hpp"
#include "script_test_support.hpp"
#include "shader.hpp"

namespace {

using overlaygl::windowHeight;
using overlaygl::windowWidth;

// Fragment programs that show one input as it is.
const char* sharpOnly = "!!ARBfp1.0\nTEX result.color, fragment.texcoord[1], texture[1], 2D;\nEND\n";  // unit 1, set 1
const char* firstOnly = "!!ARBfp1.0\nTEX result.color, fragment.texcoord[0], texture[0], 2D;\nEND\n";  // unit 0, set 0
const char* invert =
    "!!ARBfp1.0\nTEMP c;\nTEX c, fragment.texcoord[0], texture[0], 2D;\n"
    "SUB result.color.xyz, {1, 1, 1, 1}, c;\nMOV result.color.w, 1;\nEND\n";

// The whole window, RGB rows from the bottom.
std::vector<unsigned char> readFrame() {
    std::vector<unsigned char> pixels(static_cast<size_t>(windowWidth) * windowHeight * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, windowWidth, windowHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The largest difference of any channel of two frames.
int largestDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

bool near(overlaygl::Rgb p, int r, int g, int b, int tolerance) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

// A rectangle of window pixels, y from the top, in one colour.
void paint(int x0, int y0, int x1, int y1, float r, float g, float b) {
    glColor3f(r, g, b);
    glBegin(GL_QUADS);
    glVertex2i(x0, -y0);
    glVertex2i(x1, -y0);
    glVertex2i(x1, -y1);
    glVertex2i(x0, -y1);
    glEnd();
}

// Plain drawing in window pixels, no program, texture, depth test or blending.
void plainPixels() {
    shader.reset();
    for (int unit = 7; unit >= 0; --unit) {
        glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        glDisable(GL_TEXTURE_2D);
    }
    glViewport(0, 0, windowWidth, windowHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, windowWidth, -windowHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
}

// Four quadrants (red top left, green top right, blue bottom left, grey
// bottom right) with a small yellow square and a one-pixel white line.
void drawQuadrants() {
    plainPixels();
    paint(0, 0, 400, 300, 1, 0, 0);
    paint(400, 0, 800, 300, 0, 1, 0);
    paint(0, 300, 400, 600, 0, 0, 1);
    paint(400, 300, 800, 600, 0.5f, 0.5f, 0.5f);
    paint(100, 100, 110, 110, 1, 1, 0);
    paint(600, 450, 700, 451, 1, 1, 1);
}

// Black with a small white square at (400, 300).
void drawBrightSquare() {
    plainPixels();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    paint(390, 290, 410, 310, 1, 1, 1);
    paint(0, 500, 200, 600, 0.4f, 0.6f, 0.2f);  // a flat patch in a corner
}

std::vector<float> local(int program, unsigned int index) {
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, shader.programs[program].arbProgram);
    std::vector<float> v(4);
    glGetProgramLocalParameterfvARB(GL_FRAGMENT_PROGRAM_ARB, index, v.data());
    return v;
}

void expectLocal(int program, unsigned int index, std::vector<float> expected) {
    std::vector<float> got = local(program, index);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], expected[i], 1e-5) << "local " << index << "[" << i << "]";
}

// An uncompressed 24-bit TGA of side x side pixels of one colour.
std::string plainTga(int side, unsigned char r, unsigned char g, unsigned char b) {
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = static_cast<char>(side);
    tga[14] = static_cast<char>(side);
    tga[16] = 24;
    for (int i = 0; i < side * side; ++i)
        for (unsigned char channel : {b, g, r}) tga += static_cast<char>(channel);
    return tga;
}

class PostEffectsGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
        scripttest::host();
        programFlags.reset(new overlaygl::DriverProgramFlags);
        ASSERT_TRUE(hardware.fragmentProgram);
        savedConf = conf;
        savedLevel = level;
        savedBase = os()->resourceBase;
        conf = &settings;
        level = nullptr;
        settings.currentWidth = windowWidth;
        settings.currentHeight = windowHeight;
        settings.widescreenOn = false;
        // A game folder beside a tools folder that is the build's own, which
        // holds the shipped programs.
        root = scripttest::scratchFolder("orrery-post-effects");
        std::filesystem::create_directories(root + "/game");
        std::filesystem::create_directory_symlink(ORRERY_BUILD_TOOLS, root + "/tools");
        os()->resourceBase = root + "/game/";
        glowInit();
        blurInit();
        fbShader = -1;
        FBrBlurTexX = FBrBlurTexY = 0;
    }
    void TearDown() override {
        if (!programFlags) return;
        shader.reset();
        glFrontFace(GL_CCW);
        conf = savedConf;
        level = savedLevel;
        os()->resourceBase = savedBase;
        programFlags.reset();
    }

    void write(const std::string& relative, const std::string& bytes) const {
        scripttest::writeFile(root + "/game/" + relative, bytes);
    }

    std::string root;
    Conf settings;
    Conf* savedConf = nullptr;
    Level* savedLevel = nullptr;
    String savedBase;
    std::unique_ptr<overlaygl::DriverProgramFlags> programFlags;
};

TEST_F(PostEffectsGl, ShippedProgramsLoadWithoutAMessage) {
    for (int program : {fastblur, exposure, fullblur, simpleblend}) {
        ASSERT_GE(program, 0);
        EXPECT_EQ(shader.programs[program].kind, Shader::arbKind);
    }
    EXPECT_TRUE(hardware.fragmentProgram) << "an upload message switches programs off";
}

// Each step sets the window's size; the lines are those the step logs.
TEST_F(PostEffectsGl, BuffersFollowTheWindowsSizeClass) {
    struct Step {
        int w, h;
        int copy, blurred;  // blurred: the glow's alone
        std::vector<std::string> lines;
    };
    const Step glowSteps[] = {
        {1024, 768, 1024, 256, {"glow buffer resized to 1024", "glow blur buffer resized to 256"}},
        {1024, 700, 1024, 256, {}},
        {2048, 2048, 2048, 512, {"glow buffer resized to 2048", "glow blur buffer resized to 512"}},
        {2049, 100, 4096, 1024, {"glow buffer resized to 4096", "glow blur buffer resized to 1024"}},
        {1280, 720, 2048, 512, {"glow buffer resized to 2048", "glow blur buffer resized to 512"}},
    };
    for (const Step& step : glowSteps) {
        SCOPED_TRACE(std::to_string(step.w) + " x " + std::to_string(step.h));
        settings.currentWidth = step.w;
        settings.currentHeight = step.h;
        const GLuint before = glBlurBase;
        overlaygl::RendererLogTail log;
        updateGlowBufferSize();
        EXPECT_EQ(log.lines(), step.lines);
        EXPECT_EQ(blurTexX, step.copy);
        EXPECT_EQ(blurTexY, step.copy);
        EXPECT_EQ(blurBlurTexX, step.blurred);
        EXPECT_EQ(blurBlurTexY, step.blurred);
        if (before != 0 && before != glBlurBase) {
            EXPECT_FALSE(glIsTexture(before)) << "a replaced buffer is deleted";
        }
    }

    // The blur starts at 1024, the framebuffer effect's copy with its first sizing.
    const Step effectSteps[] = {
        {1024, 768, 1024, 0, {"FB buffer resized to 1024"}},
        {1280, 720, 2048, 0, {"blur buffer resized to 2048", "FB buffer resized to 2048"}},
        {2560, 1440, 4096, 0, {"blur buffer resized to 4096", "FB buffer resized to 4096"}},
        {1600, 900, 4096, 0, {}},
        {1024, 768, 1024, 0, {"blur buffer resized to 1024", "FB buffer resized to 1024"}},
    };
    for (const Step& step : effectSteps) {
        SCOPED_TRACE(std::to_string(step.w) + " x " + std::to_string(step.h));
        settings.currentWidth = step.w;
        settings.currentHeight = step.h;
        const GLuint before[2] = {glRBlurBase, glRBlurBuffer};
        overlaygl::RendererLogTail log;
        updateBlurBufferSize();
        updateFBufferSize();
        EXPECT_EQ(log.lines(), step.lines);
        EXPECT_EQ(rBlurTexX, step.copy);
        EXPECT_EQ(rBlurTexY, step.copy);
        EXPECT_EQ(FBrBlurTexX, step.copy);
        EXPECT_EQ(FBrBlurTexY, step.copy);
        if (before[0] != glRBlurBase) {
            EXPECT_FALSE(glIsTexture(before[0]) || glIsTexture(before[1])) << "replaced buffers are deleted";
        }
    }
}

// With programs that pass the sharp copy through (or none at all), every pass
// gives back the frame it was handed.
TEST_F(PostEffectsGl, PassThroughLeavesTheFrameAsItWas) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        void (*pass)();
    } cases[] = {
        {"glow", [] { exposure = shader.addFragment(sharpOnly); }, drawGlow},
        {"blur",
         [this] {
             settings.blurOn = true;
             simpleblend = shader.addFragment(sharpOnly);
         },
         drawBlur},
        {"effect without a program", [this] { settings.framebufferEffectOn = true; }, drawFramebufferEffect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        drawQuadrants();
        const std::vector<unsigned char> before = readFrame();
        c.pass();
        EXPECT_LE(largestDifference(before, readFrame()), 1);
    }
}

// The blurred images are drawn upside down into a corner and turned upright
// by the combine: with programs that copy their input, each quadrant of the
// picture comes back in its place.
TEST_F(PostEffectsGl, BlurredImagesComeBackUpright) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        void (*pass)();
    } cases[] = {
        {"glow",
         [] {
             fastblur = shader.addFragment(firstOnly);
             exposure = shader.addFragment(firstOnly);
         },
         drawGlow},
        {"blur",
         [this] {
             settings.blurOn = true;
             fullblur = shader.addFragment(firstOnly);
             simpleblend = shader.addFragment(firstOnly);
         },
         drawBlur},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        drawQuadrants();
        c.pass();
        EXPECT_TRUE(near(overlaygl::pixel(200, 150), 255, 0, 0, 8));
        EXPECT_TRUE(near(overlaygl::pixel(600, 150), 0, 255, 0, 8));
        EXPECT_TRUE(near(overlaygl::pixel(200, 450), 0, 0, 255, 8));
        EXPECT_TRUE(near(overlaygl::pixel(600, 400), 128, 128, 128, 8));
    }
}

// The locals each program holds after its pass.
TEST_F(PostEffectsGl, UploadedLocals) {
    // 800 x 600 in buffers of 1024: the copy fills 0.78125 x 0.5859375.
    const float tx = 800.0f / 1024, ty = 600.0f / 1024;
    struct Case {
        bool widescreen;
        float size, exposure;
        std::vector<float> upper, lower;
    } cases[] = {
        {false, 1, 5, {tx - 0.01f, ty - 0.01f, 0, 0}, {0, 0, 0, 0}},
        {false, 0, 1, {tx - 0.01f, ty - 0.01f, 0, 0}, {0, 0, 0, 0}},
        // 16:9 in 800 x 600: bars of 75 pixels above and below.
        {true, 2, 0.5f, {tx - 0.006f, 525.0f / 600 * ty - 0.006f, 0, 0}, {0.006f, 75.0f / 600 * ty + 0.006f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        settings.widescreenOn = c.widescreen;
        settings.glowSize = c.size;
        settings.glowExposure = c.exposure;
        drawGlow();
        const float s = 0.05f * c.size;
        expectLocal(fastblur, 1, {s * 600 / 800, s, 0, 0});
        expectLocal(fastblur, 0, c.upper);
        expectLocal(fastblur, 2, c.lower);
        const float k = 1 / (c.exposure + 1);
        expectLocal(exposure, 0, {k, k, k, 0});
    }

    settings.blurOn = true;
    settings.blurSize = 3;
    settings.blurAlpha = 0.25f;
    drawBlur();
    expectLocal(fullblur, 0, {0.03f, 0.03f, 0.03f, 0.03f});
    expectLocal(simpleblend, 0, {0.25f, 0.25f, 0.25f, 0.25f});

    write("invert.fp", invert);
    settings.framebufferEffectOn = true;
    settings.framebufferEffectProgram = "invert.fp";
    settings.framebufferEffectParameter2.y = 0.5f;
    settings.framebufferEffectParameter4 = FloatVector4d(1, 2, 3, 4);
    drawFramebufferEffect();
    ASSERT_GE(fbShader, 0);
    expectLocal(fbShader, 0, {0, 0, 0, 0});
    expectLocal(fbShader, 2, {0, 0.5f, 0, 0});
    expectLocal(fbShader, 4, {1, 2, 3, 4});
}

// The script's program reloaded from its file in every order of what it
// samples: the frame's copy on unit 0, the layer on unit 1, no texture, and a
// text with a syntax error, which switches fragment programs off for the run
// so that the frame is left as drawn. The driver must see a program object of
// its own for each text: one reloaded in place under the same object kept the
// sampler state of its old text, and the next draw through it crashed.
TEST_F(PostEffectsGl, ScriptProgramReloadsInEveryOrderOfTheUnitsItSamples) {
    // 16 pixels a side: a texture is padded to 16 at least.
    write("layer.tga", plainTga(16, 0xc0, 0x90, 0x30));
    struct Kind {
        const char* name;
        const char* text;
        int r, g, b;  // the window's top-left quadrant after the pass
    };
    const std::vector<Kind> kinds = {
        {"unit 0", firstOnly, 255, 0, 0},
        {"unit 1", sharpOnly, 0xc0, 0x90, 0x30},
        {"no texture", "!!ARBfp1.0\nMOV result.color, {1, 0, 1, 1};\nEND\n", 255, 0, 255},
        {"syntax error", "!!ARBfp1.0\nMOV result.color, nothing;\nEND\n", 255, 0, 0},
    };
    std::vector<size_t> order = {0, 1, 2, 3};
    int orders = 0;
    do {
        std::string named;
        for (size_t k : order) named += std::string(named.empty() ? "" : ", ") + kinds[k].name;
        SCOPED_TRACE(named);
        // Each order has a file of its own (entries are found by path) and
        // fragment programs on again.
        overlaygl::DriverProgramFlags flags;
        const std::string file = "order" + std::to_string(++orders) + ".fp";
        settings.framebufferEffectOn = true;
        settings.framebufferEffectProgram = file.c_str();
        settings.framebufferEffectLayer1 = "layer.tga";
        fbShader = -1;
        for (size_t step = 0; step < order.size(); ++step) {
            const Kind& kind = kinds[order[step]];
            SCOPED_TRACE(kind.name);
            write(file, kind.text);
            drawQuadrants();
            if (step > 0) shader.reload(file.c_str());
            drawFramebufferEffect();
            // Once a syntax error has switched programs off, the frame stays as drawn.
            const bool off = std::find(order.begin(), order.begin() + step + 1, 3) != order.begin() + step + 1;
            const Kind& shown = off ? kinds[3] : kind;
            const overlaygl::Rgb p = overlaygl::pixel(200, 150);
            EXPECT_TRUE(near(p, shown.r, shown.g, shown.b, 2))
                << "got " << int(p.r) << ", " << int(p.g) << ", " << int(p.b);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
        shader.reset();
    } while (std::next_permutation(order.begin(), order.end()));
}

// The shipped glow lights the dark around a small bright square and leaves
// the square, a flat patch and the far dark as they were.
TEST_F(PostEffectsGl, GlowShowsAHaloAroundABrightSquare) {
    drawBrightSquare();
    const overlaygl::Rgb besideBefore = overlaygl::pixel(416, 300);
    drawGlow();
    const overlaygl::Rgb beside = overlaygl::pixel(416, 300);
    EXPECT_TRUE(near(besideBefore, 0, 0, 0, 0));
    EXPECT_GT(beside.r, 25) << "a halo beside the square";
    EXPECT_TRUE(beside.r == beside.g && beside.g == beside.b) << "white light";
    EXPECT_TRUE(near(overlaygl::pixel(400, 300), 255, 255, 255, 2));
    EXPECT_TRUE(near(overlaygl::pixel(100, 100), 0, 0, 0, 2));
    EXPECT_TRUE(near(overlaygl::pixel(60, 570), 102, 153, 51, 3));
}

// Switched off, without a weight, or for a window larger than the buffers can
// hold, a pass leaves the frame and its buffers as they were; the last logs
// one line however many frames it skips.
TEST_F(PostEffectsGl, SkippedPassesChangeNothing) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        void (*pass)();
        std::vector<std::string> lines;
    } cases[] = {
        {"glow without exposure", [this] { settings.glowExposure = 0; }, drawGlow, {}},
        {"blur without alpha",
         [this] {
             settings.blurOn = true;
             settings.blurAlpha = -1;
         },
         drawBlur,
         {}},
        {"blur off", [this] { settings.blurOn = false; }, drawBlur, {}},
        {"effect off", [this] { settings.framebufferEffectOn = false; }, drawFramebufferEffect, {}},
        {"glow too wide",
         [this] { settings.currentWidth = 5000; },
         drawGlow,
         {"glow skipped: window larger than 4096 pixels"}},
        {"blur too tall",
         [this] {
             settings.currentHeight = 4097;
             settings.blurOn = true;
         },
         drawBlur,
         {"blur skipped: window larger than 4096 pixels"}},
        {"effect too wide",
         [this] {
             settings.currentWidth = 8000;
             settings.framebufferEffectOn = true;
         },
         drawFramebufferEffect,
         {"framebuffer effect skipped: window larger than 4096 pixels"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Conf fresh;
        fresh.currentWidth = windowWidth;
        fresh.currentHeight = windowHeight;
        fresh.widescreenOn = false;
        settings = fresh;
        c.prepare();
        drawQuadrants();
        const std::vector<unsigned char> before = readFrame();
        overlaygl::RendererLogTail log;
        c.pass();
        c.pass();
        EXPECT_EQ(largestDifference(before, readFrame()), 0);
        EXPECT_EQ(log.lines(), c.lines);
        EXPECT_EQ(blurTexX, 0);
        EXPECT_EQ(rBlurTexX, 1024);
        EXPECT_EQ(FBrBlurTexX, 0);
    }
}

// The script's program and its layers load once; a program that fails is
// tried again only under another path.
TEST_F(PostEffectsGl, ScriptProgramLoadsOnceWithItsLayers) {
    write("layer.tga", plainTga(2, 0x40, 0x40, 0x40));
    write("invert.fp", invert);
    settings.framebufferEffectOn = true;
    settings.framebufferEffectLayer1 = "layer.tga";
    settings.framebufferEffectLayer3 = "missing.tga";
    settings.framebufferEffectLayer6 = "layer.tga";

    auto addLines = [](const overlaygl::RendererLogTail& log) {
        int adds = 0;
        for (const std::string& line : log.lines()) adds += line.rfind("adding fragment shader", 0) == 0;
        return adds;
    };

    settings.framebufferEffectProgram = "none.fp";
    {
        overlaygl::RendererLogTail log;
        drawFramebufferEffect();
        drawFramebufferEffect();
        EXPECT_EQ(addLines(log), 1) << "a failed program is not tried every frame";
        EXPECT_EQ(fbShader, -1);
    }
    const int failedLayer = FBlayer1;
    EXPECT_GT(failedLayer, 0) << "the layers load with the program";

    settings.framebufferEffectProgram = "invert.fp";
    drawQuadrants();
    {
        overlaygl::RendererLogTail log;
        drawFramebufferEffect();
        EXPECT_EQ(addLines(log), 1);
    }
    ASSERT_GE(fbShader, 0);
    EXPECT_TRUE(near(overlaygl::pixel(200, 150), 0, 255, 255, 2)) << "red inverted";
    EXPECT_TRUE(near(overlaygl::pixel(600, 400), 127, 127, 127, 2)) << "grey inverted";
    EXPECT_GT(FBlayer1, 0);
    EXPECT_FALSE(glIsTexture(static_cast<GLuint>(failedLayer))) << "the layer of the failed try is deleted";
    EXPECT_EQ(FBlayer2, 0);
    EXPECT_EQ(FBlayer3, -1);

    const int loaded = fbShader, layer = FBlayer1;
    settings.framebufferEffectProgram = "none.fp";
    settings.framebufferEffectLayer1 = "";
    overlaygl::RendererLogTail log;
    drawFramebufferEffect();
    EXPECT_EQ(addLines(log), 0) << "a loaded program stays";
    EXPECT_EQ(fbShader, loaded);
    EXPECT_EQ(FBlayer1, layer);
}

}  // namespace
