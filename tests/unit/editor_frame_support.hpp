#pragma once

// Editor tests stepped frame by frame on a clock of the test's own, with keys
// typed through the window callbacks (ctrl with a letter arrives as its
// control code, as the window system sends it) and the side windows polled as
// the editor pass polls them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Clock.hpp"
#include "EditorAlerts.hpp"
#include "GlutMac.hpp"
#include "ScriptConsole.hpp"
#include "conf.hpp"
#include "editor.hpp"
#include "editor_test_support.hpp"
#include "gl.hpp"
#include "keyboardMac.hpp"
#include "objects.hpp"
#include "textpanel.hpp"
#include "timeingMac.hpp"

// The main view's tools in the order the input handler switches them.
inline const char* const mainTools[] = {"translate",      "rotate",         "scale",       "selectobjects",
                                        "selectpolygons", "selectvertices", "selectedges", "navigate"};

class EditorFrameTest : public ::testing::Test {
protected:
    // The test's clock in microseconds and whether ctrl is held.
    static inline uint64_t clockNow = 0;
    static inline bool ctrlHeld = false;

    static void SetUpTestSuite() {
        editorTestFont();
        if (toolCommands.pointer == nullptr) editor.init();
        // The windows lay themselves out by the window's size.
        static Conf settings;
        if (conf == nullptr) conf = &settings;
    }
    void SetUp() override {
        clockNow = 1000000000;  // 1000 s
        setMicrosecondSource([] { return clockNow; });
        ctrlHeld = false;
        setModifierReader([] { return ctrlHeld ? GLUT_ACTIVE_CTRL : 0; });
        keyboard = KEYBOARD();
        modifierKeys = ModifierKeys();
        console()->visible = false;
        editor.activeGui = "main";
        editor.activeTools.clear();
        editor.previousTools.clear();
        editor.sticky = false;
        editor.stickyText = "";
        editor.pendingGui = "";
        editor.hidingFrame = false;
        editor.clearSelection();
        editorFeed.messages.clear();
        editorFeed.types.clear();
        textAt(toolCommands)->setText("Help Of Before");
        engineTime.startTimerSingle("sticky");
        clockNow += 10000000;  // the timer reads long past
    }
    void TearDown() override {
        setMicrosecondSource(nullptr);
        setModifierReader(nullptr);
        console()->visible = false;
        editor.clearSelection();
    }

    // One frame: the clock moves on, then the keys are sent (a letter, or ' '
    // for the space bar; with ctrl as its control code), the keyboard takes
    // them, and the main view's tools are switched in their order. Returns the
    // tools whose switch answered true.
    std::vector<std::string> frame(double seconds, const std::string& down, const std::string& up, bool ctrl) {
        clockNow += static_cast<uint64_t>(seconds * 1000000.0 + 0.5);
        ctrlHeld = ctrl;
        for (char c : down) Key(typed(c, ctrl), 0, 0);
        for (char c : up) KeyUp(typed(c, ctrl), 0, 0);
        keyboard.update();
        std::vector<std::string> switched;
        for (const char* tool : mainTools)
            if (editor.activateTool(tool, "main")) switched.push_back(tool);
        return switched;
    }
    std::vector<std::string> frame(double seconds = 1.0 / 60) { return frame(seconds, "", "", ctrlHeld); }

    // A window key's frame: the windows poll as they do every frame.
    void windowFrame(double seconds, const std::string& down, const std::string& up, bool ctrl) {
        frame(seconds, down, up, ctrl);
        pollWindows();
    }
    static void pollWindows() {
        editor.drawExplorer();
        editor.drawUv();
        editor.drawScript();
        editor.drawProperties();
        editor.drawMaterial();
        editor.drawNew();
    }

    static unsigned char typed(char c, bool ctrl) {
        return (ctrl && c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 1) : static_cast<unsigned char>(c);
    }
    static void selectObjects(int count) {
        static Object objects[2];
        for (int i = 0; i < count; ++i) selectedObjects.push_back(&objects[i]);
    }
};
