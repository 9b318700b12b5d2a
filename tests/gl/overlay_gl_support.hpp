#pragma once

// The GL tests' windows (one shared 800 x 600 window for the drawing tests of
// the head-mounted-display set-up, the console and the developer overlay), and
// ways to read back what they drew and logged. GLUT can be initialised once per
// process and ends the process without a display, so a window is made once and
// the tests skip without DISPLAY. The process's logs are private (test_main.cpp).
// A test that draws panels of its own sets the editor's aside (EditorItemsSetAside).

#include <stdlib.h>
#include "gl.hpp"

#include <string>
#include <vector>

#include "GlutMac.hpp"
#include "Log.hpp"
#include "Polygon2d.hpp"
#include "conf.hpp"
#include "editor.hpp"
#include "hardware.hpp"
#include "line2d.hpp"
#include "os_test_support.hpp"
#include "panel.hpp"
#include "process_logs.hpp"
#include "pump_until.hpp"
#include "textpanel.hpp"

namespace overlaygl {

const int windowWidth = 800;
const int windowHeight = 600;

// Initialises GLUT if nothing has yet and opens a window of that size at the
// top left corner, with the engine's display string and a display callback that
// draws nothing (GLUT refuses a window without one when it must redraw it); its
// id, 0 without a display.
inline int createWindow(const char* title, int width, int height) {
    if (getenv("DISPLAY") == nullptr) return 0;
    if (!glutGet(GLUT_INIT_STATE)) {
        int argc = 1;
        char name[] = "orrery_gl_tests";
        char* argv[] = {name, nullptr};
        initGlut(argc, argv);
    }
    const int made = createGlutWindow(width, height, title);
    glutDisplayFunc([] {});
    return made;
}

// A window made as createWindow makes it, once GLUT has shown it; its id, 0
// without a display.
inline int createShownWindow(const char* title, int width, int height) {
    int made = createWindow(title, width, height);
    if (made == 0) return 0;
    static bool shown;
    shown = false;
    glutDisplayFunc([] { shown = true; });
    pumpUntil([] { return shown; });
    return made;
}

// The 800 x 600 window, made current; false without a display.
inline bool openWindow() {
    static int window = createShownWindow("overlay", windowWidth, windowHeight);
    if (window > 0) glutSetWindow(window);
    return window > 0;
}

// The editor's overlay items set aside for one scope, so that drawPanels draws
// only what the test adds to the lists; what it added is deleted afterwards and
// the editor's own items, made once per process, are put back.
class EditorItemsSetAside {
public:
    EditorItemsSetAside() { swapAll(); }
    ~EditorItemsSetAside() {
        deleteAll(editorPanels);
        deleteAll(editorTextpanels);
        deleteAll(editorLines2d);
        deleteAll(editorPolygons2d);
        swapAll();
    }
    EditorItemsSetAside(const EditorItemsSetAside&) = delete;
    EditorItemsSetAside& operator=(const EditorItemsSetAside&) = delete;

private:
    template <class Item>
    static void deleteAll(Array<Item*>& items) {
        for (Item* item : items) delete item;
        items.clear();
    }
    void swapAll() {
        panels.swap(editorPanels);
        texts.swap(editorTextpanels);
        lines.swap(editorLines2d);
        polygons.swap(editorPolygons2d);
    }
    Array<Panel*> panels;
    Array<TextPanel*> texts;
    Array<Line2d*> lines;
    Array<Polygon2d*> polygons;
};

// The overlay's frame over the cleared black window: x from 0 to 800, y from 0
// at the top edge down to -600, z from -100 to 100; depth test, lighting and
// face culling off, blending by source alpha.
inline void clearedOverlayFrame() {
    glViewport(0, 0, windowWidth, windowHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, windowWidth, -windowHeight, 0, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The colour of one pixel of the back buffer, y counted from the top.
struct Rgb {
    int r, g, b;
};
inline Rgb pixel(int x, int yFromTop, GLenum buffer = GL_BACK) {
    unsigned char p[3] = {0, 0, 0};
    glReadBuffer(buffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, windowHeight - 1 - yFromTop, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

// Plain colours as a drawn texture or quad gives them back (in a namespace of
// their own, which argument-dependent lookup does not reach).
namespace colour {
inline bool red(Rgb p) { return p.r > 200 && p.g < 60 && p.b < 60; }
inline bool green(Rgb p) { return p.g > 200 && p.r < 60 && p.b < 60; }
inline bool blue(Rgb p) { return p.b > 200 && p.r < 60 && p.g < 60; }
inline bool white(Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; }
inline bool black(Rgb p) { return p.r < 30 && p.g < 30 && p.b < 30; }
}  // namespace colour

// How many pixels of the rectangle (x0..x1, y0..y1 from the top, inclusive)
// pass the test.
template <class Test>
int countPixels(int x0, int y0, int x1, int y1, Test test) {
    int found = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (test(pixel(x, y))) ++found;
    return found;
}

// The lines of one of this process's channel logs ("main", "audio", ...),
// without their time stamps.
inline std::vector<std::string> logTexts(const char* channel) {
    return logLineTexts(processLogFolder() + "/" + channel + ".log");
}

// The renderer log lines written after the mark that construction writes,
// without their time stamps.
class RendererLogTail {
public:
    RendererLogTail() {
        static int count = 0;
        mark = "-- renderer log mark " + std::to_string(++count) + " --";
        logs()[logRenderer].write(mark);
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        bool after = false;
        for (const std::string& text : logTexts("renderer")) {
            if (after) result.push_back(text);
            if (text == mark) after = true;
        }
        return result;
    }

private:
    std::string mark;
};

// Engine settings of a test's own, sized to the window (its eye textures too),
// current while they live; the settings that were current come back after.
class WindowSettings : public Conf {
public:
    WindowSettings() {
        currentWidth = windowWidth;
        currentHeight = windowHeight;
        eyeTextureWidth = windowWidth;
        eyeTextureHeight = windowHeight;
        conf = this;
    }
    ~WindowSettings() { conf = kept; }
    WindowSettings(const WindowSettings&) = delete;
    WindowSettings& operator=(const WindowSettings&) = delete;

private:
    Conf* kept = conf;
};

// The GPU-program flags of hardware as the driver offers them, for one
// scope; the flags it found are put back afterwards.
class DriverProgramFlags {
public:
    DriverProgramFlags() {
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        hardware.fragmentProgram = extensionListed(extensions, "GL_ARB_fragment_program");
        hardware.vertexProgram = extensionListed(extensions, "GL_ARB_vertex_program");
        hardware.shaderObjects = extensionListed(extensions, "GL_ARB_shader_objects");
    }
    ~DriverProgramFlags() {
        hardware.fragmentProgram = saved[0];
        hardware.vertexProgram = saved[1];
        hardware.shaderObjects = saved[2];
    }
    DriverProgramFlags(const DriverProgramFlags&) = delete;
    DriverProgramFlags& operator=(const DriverProgramFlags&) = delete;

private:
    bool saved[3] = {hardware.fragmentProgram, hardware.vertexProgram, hardware.shaderObjects};
};

}  // namespace overlaygl
