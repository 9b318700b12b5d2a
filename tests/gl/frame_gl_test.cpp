// The frame on a real window (Mesa under Xvfb): the update's variants, the
// order in which the plain path draws the loaded levels, masks that lead
// nowhere, the screenshot read-back, the deferred display-mode call and the
// choice between the plain and the head-mounted path. The levels' background
// pass clears to their fog colour, which is what the tests read back.

#include <gtest/gtest.h>
#include <stdlib.h>
#include "gl.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "GlutMac.hpp"
#include "Log.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "editor.hpp"
#include "engine.hpp"
#include "hardware.hpp"
#include "imagetools.hpp"
#include "level.hpp"
#include "overlay_gl_support.hpp"
#include "pump_until.hpp"
#include "rift.hpp"
#include "script.hpp"
#include "startup.hpp"
#include "timeingMac.hpp"

namespace {

const int windowWidth = 1024;
const int windowHeight = 96;

// Makes the window once per process; false without a display.
bool openWindow() {
    static bool open = overlaygl::createWindow("frame test", windowWidth, windowHeight) > 0;
    return open;
}

// The sizes GLUT reported for the window, in order.
std::vector<std::pair<int, int>> reshapes;
void recordReshape(int width, int height) { reshapes.emplace_back(width, height); }

// Asks for a size and lets GLUT handle events until the window has it.
bool resizeTo(int width, int height) {
    glutReshapeWindow(width, height);
    return pumpUntil([&] { return glutGet(GLUT_WINDOW_WIDTH) == width && glutGet(GLUT_WINDOW_HEIGHT) == height; });
}

// The widths the window took for what was asked of it so far (-1 at the end when
// the marker never came). A marker size asked for after them comes through after
// all of them, since X handles requests in order.
std::vector<int> widthsTaken() {
    static int markerHeight = 50;
    markerHeight = markerHeight == 50 ? 51 : 50;  // never the size the window has
    const std::pair<int, int> marker(windowWidth, markerHeight);
    reshapes.clear();
    glutMainLoopEvent();  // sends a resize that is still pending
    glutReshapeWindow(marker.first, marker.second);
    bool through = pumpUntil([&] { return std::find(reshapes.begin(), reshapes.end(), marker) != reshapes.end(); });
    std::vector<int> widths;
    for (const auto& size : reshapes) {
        if (size == marker) break;
        widths.push_back(size.first);
    }
    if (!through) widths.push_back(-1);
    return widths;
}

struct Rgb {
    int r, g, b;
};

// The back buffer's pixel at (x, y) from the bottom left.
Rgb pixelAt(int x, int y) {
    unsigned char p[3] = {0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

bool near(Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2; }

std::string text(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};

Level* makeLevel(const char* name, float r, float g, float b) {
    Level* made = new Level();
    made->name = name;
    made->fog.color = FloatVector3d(r, g, b);
    return made;
}

class FrameGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!openWindow()) GTEST_SKIP() << "no display";
        savedConf = conf;
        savedLevel = level;
        savedLevels = loadedLevels;
        savedHmd = Hmd;
        conf = new Conf();
        // Under glow each level paints its background in its fog colour, which
        // shows the order in which the levels are drawn.
        conf->glowOn = true;
        // The letterbox bars of so wide a window would cover the pixel read.
        conf->widescreenOn = false;
        conf->currentWidth = windowWidth;
        conf->currentHeight = windowHeight;
        Hmd = nullptr;
        first = makeLevel("first", 1, 0, 0);
        second = makeLevel("second", 0, 1, 0);
        loadedLevels.clear();
        loadedLevels.pushBack(first);
        loadedLevels.pushBack(second);
        level = first;
        editor.visible = false;
        currentlyLoading = false;
        glViewport(0, 0, windowWidth, windowHeight);
        glDisable(GL_SCISSOR_TEST);
    }
    void TearDown() override {
        if (IsSkipped()) return;
        delete first;
        delete second;
        delete conf;
        conf = savedConf;
        level = savedLevel;
        loadedLevels = savedLevels;
        if (Hmd != savedHmd) ovrHmd_Destroy(Hmd);  // a device a test made
        Hmd = savedHmd;
        editor.visible = false;
        currentlyLoading = false;
        firstFrameHack = 0;
    }
    Rgb drawnColour() {
        glClearColor(0, 0, 1, 1);  // what shows where no level was drawn
        Draw();
        return pixelAt(windowWidth / 3, windowHeight / 2);
    }

    Conf* savedConf = nullptr;
    Level* savedLevel = nullptr;
    Array<Level*> savedLevels;
    ovrHmd savedHmd = nullptr;
    Level* first = nullptr;
    Level* second = nullptr;
};

}  // namespace

TEST_F(FrameGl, UpdateRunsTheScriptAndTheLevelUnlessPausedLoadingOrEditing) {
    ASSERT_TRUE(script()->run("frameTestCalls = 0 function perframe() frameTestCalls = frameTestCalls + 1 end"));
    struct Case {
        const char* name;
        bool paused, loading, editorShown;
        bool scriptRuns, levelUpdates;
    };
    const Case cases[] = {
        {"running", false, false, false, true, true},
        {"editor shown", false, false, true, false, true},
        {"paused", true, false, false, false, false},
        {"loading", false, true, false, false, false},
        {"paused with the editor shown", true, false, true, false, false},
    };
    first->fog.color = FloatVector3d(0.25f, 0.5f, 0.75f);
    for (const Case& c : cases) {
        conf->paused = c.paused;
        currentlyLoading = c.loading;
        editor.visible = c.editorShown;
        ASSERT_TRUE(script()->run("frameTestCalls = 0"));
        glClearColor(0, 0, 0, 0);
        float frameBefore = engineTime.frame;

        update();

        lua_getglobal(script()->state, "frameTestCalls");
        int calls = static_cast<int>(lua_tonumber(script()->state, -1));
        lua_pop(script()->state, 1);
        EXPECT_EQ(calls, c.scriptRuns ? 1 : 0) << c.name;
        // The level's update applies its fog colour as the clear colour.
        GLfloat clear[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        EXPECT_EQ(clear[0] == 0.25f && clear[1] == 0.5f && clear[2] == 0.75f, c.levelUpdates) << c.name;
        // The clock runs in every case.
        EXPECT_EQ(engineTime.frame, frameBefore + 1) << c.name;
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE)) << c.name;
    }
    ASSERT_TRUE(script()->run("perframe = nil"));
    // Without perframe the update runs quietly.
    conf->paused = false;
    currentlyLoading = false;
    editor.visible = false;
    update();
}

TEST_F(FrameGl, DrawsTheVisibleLevelsFromLastToFirstAndKeepsTheCurrentLevel) {
    struct Case {
        const char* name;
        bool firstVisible, secondVisible, paused;
        Rgb shown;
    };
    const Case cases[] = {
        {"both: the first loaded ends on top", true, true, false, red},
        {"first hidden", false, true, false, green},
        {"second hidden", true, false, false, red},
        {"none visible", false, false, false, blue},
        {"paused: no level at all", true, true, true, blue},
    };
    for (const Case& c : cases) {
        first->visible = c.firstVisible;
        second->visible = c.secondVisible;
        conf->paused = c.paused;
        level = second;
        Rgb shown = drawnColour();
        EXPECT_TRUE(near(shown, c.shown)) << c.name << ": " << text(shown);
        EXPECT_EQ(level, second) << c.name;
    }
}

TEST_F(FrameGl, MasksThatLeadNowhereOrBackDrawTheLevelUnmasked) {
    struct Case {
        const char* name;
        const char* firstMask;
        const char* secondMask;
    };
    const Case cases[] = {
        {"no such level", "nowhere", ""},
        {"its own name", "first", ""},
        {"two levels masking each other", "second", "first"},
    };
    for (const Case& c : cases) {
        first->maskName = c.firstMask;
        second->maskName = c.secondMask;
        level = first;
        Rgb shown = drawnColour();  // returns at all: no endless recursion
        EXPECT_TRUE(near(shown, red)) << c.name << ": " << text(shown);
        EXPECT_EQ(level, first) << c.name;
        EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST)) << c.name;
    }
}

#ifdef ORRERY_GL_CHECKS
// The state every pass of the frame may assume and must leave (draw.hpp), read
// after each pass of frames with the post effects on.
TEST_F(FrameGl, EveryPassLeavesTheStateTheNextAssumes) {
    conf->blurOn = true;
    conf->framebufferEffectOn = true;
    first->visible = second->visible = true;
    static std::vector<std::string> broken;
    broken.clear();
    glPassWatcher = [](const char* pass) {
        GLint front = 0, matrixMode = 0;
        glGetIntegerv(GL_FRONT_FACE, &front);
        glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
        if (front != GL_CCW) broken.push_back(std::string(pass) + ": front faces clockwise");
        if (matrixMode != GL_MODELVIEW) broken.push_back(std::string(pass) + ": not the model-view matrix");
    };
    for (int frame = 0; frame < 2; ++frame) Draw();
    glPassWatcher = nullptr;
    std::string all;
    for (const std::string& line : broken) all += line + "\n";
    EXPECT_TRUE(broken.empty()) << all;
}
#endif

TEST_F(FrameGl, TheWindowHasAStencilForMasks) {
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    EXPECT_GT(stencilBits, 0);
}

TEST_F(FrameGl, ScreenshotRowsArePackedWhateverTheWidth) {
    // Rows of alternating colours: a row that starts a few bytes off shows.
    const int height = 50;
    glEnable(GL_SCISSOR_TEST);
    for (int row = 0; row < height; ++row) {
        glScissor(0, row, windowWidth, 1);
        if (row % 2 == 0)
            glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
        else
            glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    for (int width : {1023, 1022, 1024, 1}) {
        ImageData image = readFramebuffer(width, height);
        ASSERT_TRUE(image.data);
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
        EXPECT_EQ(image.bytesPerPixel, 3u);
        EXPECT_EQ(image.bitsPerPixel, 24);
        EXPECT_EQ(image.dataSize, width * height * 3);
        int wrong = 0;
        for (int row = 0; row < height; ++row) {
            Rgb expected = row % 2 == 0 ? Rgb{255, 128, 0} : blue;
            for (int x = 0; x < width; ++x) {
                const unsigned char* p = image.data.get() + (row * width + x) * 3;
                if (!near(Rgb{p[0], p[1], p[2]}, expected)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << width;
    }
    // The row alignment of later reads is left as it was.
    GLint alignment = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);
}

TEST_F(FrameGl, ThePlainFrameSavesAPendingScreenshotOnce) {
    TempFolder folder;
    ScopedResourceBase resources(folder.path + "/");  // where the screenshot goes
    conf->screenshotPath.setRelative("shot.tga");
    Display();
    EXPECT_FALSE(conf->screenshotPath.set());
}

TEST_F(FrameGl, TheHeadMountedPathRunsOnlyWithADevice) {
    {
        ScopedEnv simulated("ORRERY_HMD", "simulate");
        riftInit();
    }
    ASSERT_NE(Hmd, nullptr);
    TempFolder folder;
    ScopedResourceBase resources(folder.path + "/");  // where the screenshot goes
    conf->screenshotPath.setRelative("shot.tga");
    Display();
    // The head-mounted path takes no screenshot: the request waits.
    EXPECT_TRUE(conf->screenshotPath.set());
    EXPECT_EQ(level->camera->eye, Hmd->EyeRenderOrder[1]);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
}

TEST_F(FrameGl, TheDeferredModeCallComesInTheFifthOrFourthFrame) {
    struct Case {
        const char* name;
        int counter;  // 0 windowed start, 1 full-screen start
        bool windowed;
        int frames;  // frames before the call
    };
    const Case cases[] = {
        {"windowed start", 0, true, 4},
        {"full-screen start", 1, false, 3},
    };
    glutWindowOpen = true;  // lets the mode call resize this window
    glutReshapeFunc(recordReshape);
    for (const Case& c : cases) {
        widthsTaken();  // whatever was asked for before has come through
        firstFrameHack = c.counter;
        // A size no display mode has: the full-screen switch is refused, the resize stays.
        conf->requestedWidth = 700;
        conf->requestedHeight = 80;
        conf->requestedWindowed = c.windowed;
        conf->currentWindowed = c.windowed;
        for (int i = 0; i < c.frames; ++i) Display();
        EXPECT_EQ(widthsTaken(), std::vector<int>{}) << c.name;
        Display();
        EXPECT_EQ(firstFrameHack, 5) << c.name;
        EXPECT_EQ(widthsTaken(), std::vector<int>{700}) << c.name;
        // Refused or not asked for, full screen did not come: the window's resizes count.
        EXPECT_TRUE(conf->currentWindowed) << c.name;
        // Once made, the call is not made again.
        Display();
        EXPECT_EQ(widthsTaken(), std::vector<int>{}) << c.name;
    }
    glutReshapeFunc(nullptr);
    ASSERT_TRUE(resizeTo(windowWidth, windowHeight));
    glutIsFullscreen = false;
    glutWindowOpen = false;
}

TEST_F(FrameGl, FramesRunWhileGlutDrawsNoWindow) {
    // GLUT calls the idle callback without a display call in between while the
    // window is covered: each of those idle calls runs the frame itself.
    float before = engineTime.frame;
    Animate();
    Animate();
    Animate();
    EXPECT_GE(engineTime.frame, before + 2);
    // After a display call the next idle call only asks for the next frame.
    Display();
    before = engineTime.frame;
    Animate();
    EXPECT_EQ(engineTime.frame, before);
}

namespace {

size_t countOf(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), text));
}

}  // namespace

TEST_F(FrameGl, InitializeGoesOnWithoutSoundAndStopsWhenMainFails) {
    // No sound device: only logged, and scripts read hardware.audio.
    ScopedEnv noDevice("ALSOFT_DRIVERS", "no-such-driver");
    ScopedResourceBase resources(ORRERY_BUILD_TOOLS);  // the developer font the start loads
    ASSERT_TRUE(script()->run("function main() end"));
    size_t audioErrors = countOf(overlaygl::logTexts("audio"), "audio error: init error");
    size_t successes = countOf(overlaygl::logTexts("main"), "END INITIALIZE:SUCCESS");
    EXPECT_TRUE(Initialize());
    EXPECT_FALSE(hardware.audio);
    EXPECT_EQ(countOf(overlaygl::logTexts("audio"), "audio error: init error"), audioErrors + 1);
    EXPECT_EQ(countOf(overlaygl::logTexts("main"), "END INITIALIZE:SUCCESS"), successes + 1);

    // A start script without main(): the start stops with its alert.
    ASSERT_TRUE(script()->run("main = nil"));
    EXPECT_FALSE(Initialize());
    std::vector<std::string> lines = overlaygl::logTexts("main");
    EXPECT_EQ(lines.back(), "ERROR:script error: error calling main function");
    EXPECT_EQ(countOf(lines, "END INITIALIZE:SUCCESS"), successes + 1);
}
