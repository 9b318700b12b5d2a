#pragma once

// The editor's test harness: the engine's real frame (Display) on a real
// window, run one frame at a time and driven as a user would, through the
// GLUT callbacks. Every editor test with a window uses it:
//
//   EditorHarness h;            // skips the test without a display
//   if (!h.ready()) GTEST_SKIP() << "no display";
//   editor.yescancel(...);      // the editor is shown and initialised once per process
//   h.frame();                  // one frame; time (the movement factor) 1
//   h.click(310, -160);         // hover, press and release: three frames
//   h.press(GLUT_RIGHT_BUTTON);  // a button held at the pointer, one frame
//   h.key('`'); h.ctrlKey('d');  // a key typed; one with ctrl
//   overlaygl::Rgb p = h.shot().at(100, 20);
//
// Positions are the overlay's: x from 0 at the left edge, y from 0 at the top
// edge and negative below it. A click takes three frames because the overlay's
// picking reads the boxes and mouse-over flags of the previous draw: the
// pointer moves (and the picking sees it), then the button goes down, then up.
//
// The clock: each frame lasts 1/60 s times `time` on a clock of the harness's
// own, and the engine's frame-rate measure never closes a window, so
// engine `time` is exactly setTime's value (1 unless set). The script console
// is hidden before every frame (while it shows, the editor takes no keys), the
// frame limiter never sleeps, and the window is 800 x 600 unless resized (the
// overlay's frame, the eye-texture size, follows the window).
// The harness owns conf, level, loadedLevels and the resource folder (the
// build's tools folder, with the editor's fonts and library) for its lifetime
// and puts the previous ones back afterwards; the editor's elements live for
// the process.

#include <stdlib.h>
#include "gl.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include "Clock.hpp"
#include "EditorAlerts.hpp"
#include "FileIo.hpp"
#include "GlutMac.hpp"
#include "ScriptConsole.hpp"
#include "Text.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "editor.hpp"
#include "engine.hpp"
#include "keyboardMac.hpp"
#include "level.hpp"
#include "mouseMac.hpp"
#include "os_test_support.hpp"
#include "overlay_gl_support.hpp"
#include "timeingMac.hpp"

class EditorHarness {
public:
    static constexpr int startWidth = 800;
    static constexpr int startHeight = 600;

    // A screenshot: RGB pixels read back from the file the engine saved.
    struct Shot {
        int width = 0, height = 0;
        std::vector<unsigned char> rgb;  // rows from the top
        // The pixel at overlay (x, y): y 0 at the top edge, negative below.
        overlaygl::Rgb at(int x, int y) const {
            const size_t i = (static_cast<size_t>(-y) * width + x) * 3;
            return {rgb[i], rgb[i + 1], rgb[i + 2]};
        }
        // How many pixels of the overlay rectangle (left, top, right, bottom; y
        // negative down, bounds inclusive) pass the test.
        template <class Test>
        int count(int left, int top, int right, int bottom, Test test) const {
            int found = 0;
            for (int y = top; y >= bottom; --y)
                for (int x = left; x <= right; ++x)
                    if (x >= 0 && x < width && y <= 0 && -y < height && test(at(x, y))) ++found;
            return found;
        }
    };

    EditorHarness() : resources(ORRERY_BUILD_TOOLS) {
        if (!window()) return;
        saved = {conf, level, loadedLevels, firstFrameHack, frameSleeper};
        conf = &settings;
        settings.currentWidth = startWidth;
        settings.currentHeight = startHeight;
        level = &scene;
        loadedLevels.clear();
        loadedLevels.pushBack(&scene);
        firstFrameHack = 5;  // no deferred display-mode change
        frameSleeper = [](double) {};
        setMicrosecondSource([] { return clockNow; });
        setTime(1);
        resize(startWidth, startHeight);
        editorStarted();
        editor.visible = true;
        mouse = Mouse();
        keyboard = KEYBOARD();
        open = true;
    }
    ~EditorHarness() {
        if (!open) return;
        editor.visible = false;
        console()->visible = false;
        resize(startWidth, startHeight);
        setMicrosecondSource(nullptr);
        conf = saved.conf;
        level = saved.level;
        loadedLevels = saved.levels;
        firstFrameHack = saved.firstFrameHack;
        frameSleeper = saved.sleeper;
    }
    EditorHarness(const EditorHarness&) = delete;
    EditorHarness& operator=(const EditorHarness&) = delete;

    bool ready() const { return open; }

    // The movement factor of the next frames: 1 is 60 frames per second, 2 is 30.
    void setTime(float time) {
        frameTime = time;
        engineTime.fps = engineTime.targetFps / time;
    }

    // Runs that many frames.
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            clockNow += static_cast<uint64_t>(1000000.0 / 60.0 * frameTime);
            // A measuring window that never completes keeps fps, so time stays as set.
            engineTime.fps = engineTime.targetFps / frameTime;
            engineTime.windowStart = static_cast<double>(clockNow) * 0.000001;
            engineTime.windowFrames = 0;
            console()->visible = false;
            Display();
        }
    }

    // The pointer, through the passive-motion callback, and one frame.
    void moveTo(float x, float y) {
        pmFunc(static_cast<int>(x), static_cast<int>(-y));
        frame();
    }
    // A button (the left one unless told), through the mouse callback at the
    // pointer, and one frame.
    void press(int button = GLUT_LEFT_BUTTON) {
        mouseEvent(button, GLUT_DOWN, static_cast<int>(mouse.rawX), static_cast<int>(mouse.rawY));
        frame();
    }
    void release(int button = GLUT_LEFT_BUTTON) {
        mouseEvent(button, GLUT_UP, static_cast<int>(mouse.rawX), static_cast<int>(mouse.rawY));
        frame();
    }
    // Hover, press, release: three frames.
    void click(float x, float y) {
        moveTo(x, y);
        press();
        release();
    }
    // A key typed (down and up) through the keyboard callbacks, one frame each.
    void key(unsigned char c) {
        Key(c, 0, 0);
        frame();
        KeyUp(c, 0, 0);
        frame();
    }
    // The editor on its main view with nothing selected, hidden and shown
    // again: no side window, question or file list open and no held key left
    // over from before.
    void restartEditor() {
        cancelCallback();
        openCancelCallback();
        editor.activeGui = "main";
        editor.clearSelection();
        key('`');
        key('`');
    }

    // A key held with ctrl: down, a frame, up, a frame. The window system
    // sends a letter with ctrl as its control code, and so does this.
    void ctrlKey(char letter) {
        setModifierReader([] { return GLUT_ACTIVE_CTRL; });
        const unsigned char code = static_cast<unsigned char>(letter - 'a' + 1);
        Key(code, 0, 0);
        frame();
        KeyUp(code, 0, 0);
        frame();
        setModifierReader(nullptr);
    }

    // The main view with the select-objects tool, nothing selected, the bars
    // shown: the editor hidden and shown again, so no window and no held key
    // is left over from an earlier test.
    void startInMainView() {
        editor.activeGui = "main";
        editor.expertMode = false;
        editor.clearSelection();
        key('`');
        key('`');
        key(' ');
    }

    // The harness's level current and shown again, every other loaded level
    // destroyed (for tests that make levels of their own).
    void keepOnlyOwnLevel() {
        level = &scene;
        scene.visible = true;
        // Each leaves the list before it goes: a level's end reads the others in it.
        while (!loadedLevels.empty()) {
            Level* made = loadedLevels.back();
            loadedLevels.pop_back();
            if (made != &scene) delete made;
        }
        loadedLevels.pushBack(&scene);
    }

    // The level's camera at the origin looking along -z with a vertical field
    // of 90 degrees, its eye on its axis, no widescreen bars: world (x, y, z)
    // shows at overlay (400 + 300 x / -z, -300 + 300 y / -z) in the starting
    // window.
    void plainCamera() {
        settings.widescreenOn = false;
        settings.riftIpd = 0;
        scene.camera->pos = DoubleVector3d(0, 0, 0);
        scene.camera->rot = DoubleVector3d(0, 0, 0);
        scene.camera->fov = 90;
    }

    // The window and the engine take a new size (the reshape callback), as
    // when the user drags the window's border.
    void resize(int width, int height) {
        glutSetWindow(window());
        glutReshapeWindow(width, height);
        pumpUntil([&] { return glutGet(GLUT_WINDOW_WIDTH) == width && glutGet(GLUT_WINDOW_HEIGHT) == height; });
        // GL may have taken the drawable's size before the window system resized it (as when
        // GLUT made another window current meanwhile) and keeps it until the next swap: the
        // next frame would draw into the old size.
        glutSwapBuffers();
        Reshape(width, height);
        // The overlay's frame, which a start without a head-mounted device makes the window's size.
        settings.eyeTextureWidth = static_cast<float>(width);
        settings.eyeTextureHeight = static_cast<float>(height);
    }

    // One frame, saved by the engine's screenshot path and read back.
    Shot shot() {
        TempFolder folder;
        const std::string file = folder / "shot.bmp";
        settings.screenshotPath.setAbsolute(String(file));
        frame();
        Shot result;
        Path path;
        path.setAbsolute(String(file));
        ImageData image = readImageFile(path);
        if (!image.loaded || !image.data) return result;
        result.width = image.width;
        result.height = image.height;
        const unsigned step = image.bytesPerPixel;
        result.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
        for (int row = 0; row < image.height; ++row)  // the file's rows are bottom-up
            for (int x = 0; x < image.width; ++x) {
                const unsigned char* p = image.data.get() + (static_cast<size_t>(row) * image.width + x) * step;
                unsigned char* q = &result.rgb[(static_cast<size_t>(image.height - 1 - row) * image.width + x) * 3];
                q[0] = p[0];
                q[1] = p[1];
                q[2] = p[2];
            }
        return result;
    }

    Conf settings;
    Level scene;

private:
    struct Saved {
        Conf* conf;
        Level* level;
        Array<Level*> levels;
        int firstFrameHack;
        FrameSleeper sleeper;
    };

    // The harness's window, made once per process; 0 without a display.
    static int window() {
        static int made = overlaygl::createShownWindow("editor harness", startWidth, startHeight);
        if (made > 0) glutSetWindow(made);
        return made;
    }

    // The developer font and the editor's start-up, once per process, with the
    // build's tools folder as the resource folder (its fonts and library).
    static void editorStarted() {
        static bool started = [] {
            setenv("ORRERY_ALERTS", "stderr", 1);
            text.init();
            return editor.init();
        }();
        (void)started;
    }

    ScopedResourceBase resources;
    static inline uint64_t clockNow = 1000000000;
    float frameTime = 1;
    Saved saved{};
    bool open = false;
};
