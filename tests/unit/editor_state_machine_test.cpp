// The editor's tool and window state machine, stepped frame by frame
// (editor_frame_support.hpp).

#include "editor.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "EditorAlerts.hpp"
#include "GlutMac.hpp"
#include "ScriptConsole.hpp"
#include "editorElements.hpp"
#include "editor_frame_support.hpp"
#include "keyboardMac.hpp"
#include "objects.hpp"
#include "panel.hpp"
#include "textpanel.hpp"

namespace {

// Steps the editor through frames of simulated keys at chosen times and checks which tool and
// which window hold the input afterwards. A call to frame plays one frame and returns the tools
// that were switched in it; windowFrame does the same for the windows opened by ctrl and a letter,
// and selectObjects sets the number of selected meshes, since some windows need exactly one. State
// carries over from frame to frame in the global editor and keyboard, so the order of the steps
// within a test matters. Tests that loop over independent cases therefore call SetUp themselves to
// start each one afresh.
class EditorStateMachine : public EditorFrameTest {};

TEST_F(EditorStateMachine, SpringLoadedToolKeys) {
    // A frame: seconds since the last one, keys going down and up, ctrl held.
    struct Step {
        // Counted from the frame before, so with a press in one step and its release in the next,
        // the release's value is the length of the hold.
        double after;
        // Each character is a key of its own: "vc" presses v and c in the same frame.
        const char* down;
        const char* up;
        bool ctrl;
    };
    struct Case {
        const char* what;
        const char* start;  // forced active first; null: a fresh editor
        std::vector<Step> steps;
        const char* active;
        const char* previous;
        bool sticky;
        // Only the last frame's switches, because the loop below overwrites the result at each
        // step.
        std::vector<std::string> lastSwitched;
    };
    // A release over 0.4 s after the press, with ctrl up, returns to the previous tool. In "a hold
    // springs back", v makes translate active with selectobjects as the previous tool; the release
    // 1.0 s later makes selectobjects active again and leaves no previous tool. The last case
    // shows that the time runs from the latest press: measured from the first one, its final
    // release would come after 0.1 + 2.0 + 0.1 = 2.2 s and count as a hold.
    const Case cases[] = {
        {"a tap keeps the new tool",
         "selectobjects",
         {{0.1, "v", "", false}, {0.3, "", "v", false}},
         "translate",
         "selectobjects",
         false,
         {}},
        {"a release at exactly 0.4 s is a tap",
         "selectobjects",
         {{0.1, "v", "", false}, {0.4, "", "v", false}},
         "translate",
         "selectobjects",
         false,
         {}},
        {"a hold springs back",
         "selectobjects",
         {{0.1, "v", "", false}, {1.0, "", "v", false}},
         "selectobjects",
         "",
         true,
         {"selectobjects"}},
        {"a release with ctrl held does not spring back",
         "selectobjects",
         {{0.1, "v", "", false}, {1.0, "", "v", true}},
         "translate",
         "selectobjects",
         false,
         {}},
        {"no previous tool: nothing springs back",
         nullptr,
         {{0.1, "v", "", false}, {1.0, "", "v", false}},
         "translate",
         "",
         false,
         {}},
        {"v and c in one frame: rotate after translate",
         "selectobjects",
         {{0.1, "vc", "", false}},
         "rotate",
         "translate",
         false,
         {"translate", "rotate"}},
        {"the space bar selects objects",
         "translate",
         {{0.1, " ", "", false}},
         "selectobjects",
         "translate",
         false,
         {"selectobjects"}},
        {"a tool key with ctrl switches nothing",
         "selectobjects",
         {{0.1, "v", "", true}},
         "selectobjects",
         "",
         false,
         {}},
        {"the active tool's key again does nothing", "translate", {{0.1, "v", "", false}}, "translate", "", false, {}},
        {"a tapped tool's key pressed again long after is a tap too",
         "selectobjects",
         {{0.1, "v", "", false}, {0.1, "", "v", false}, {2.0, "v", "", false}, {0.1, "", "v", false}},
         "translate",
         "",
         false,
         {}},
    };
    for (const Case& c : cases) {
        SetUp();
        // A tool forced active leaves no previous tool behind, which is why the cases that switch
        // nothing expect an empty one.
        if (c.start) editor.forceActive(c.start, "main");
        std::vector<std::string> switched;
        for (const Step& step : c.steps) switched = frame(step.after, step.down, step.up, step.ctrl);
        EXPECT_EQ(editor.activeTools["main"], c.active) << c.what;
        EXPECT_EQ(editor.previousTool("main"), c.previous) << c.what;
        EXPECT_EQ(editor.wasSticky(), c.sticky) << c.what;
        EXPECT_EQ(switched, c.lastSwitched) << c.what;
        EXPECT_TRUE(editor.toolActive(c.active, "main")) << c.what;
    }
}

TEST_F(EditorStateMachine, HeldToolKeyShowsTheHelpOfBeforeBelowTheHelp) {
    editor.forceActive("selectobjects", "main");
    TextPanel* help = textAt(toolCommands);
    TextPanel* held = textAt(stickyToolCommands);
    frame(0.1, "v", "", false);
    EXPECT_EQ(editor.stickyText, "Help Of Before");
    EXPECT_EQ(held->caption, "Help Of Before");
    EXPECT_FALSE(held->visible);  // not held long enough yet
    // Held for 0.5 s now, beyond the 0.4 s limit of a tap, so letting go would spring back and the
    // panel says to what.
    frame(0.5);
    EXPECT_TRUE(held->visible);
    // The panel hangs under the current help: its y lies below the help's by the help's height,
    // scale.y, and a gap of 20.
    EXPECT_FLOAT_EQ(held->pos.y, help->pos.y - help->scale.y - 20);
    // The console takes the keys, but the panel still follows the hold.
    console()->visible = true;
    // The release happens while the console has the keys, so the tools must not react: translate
    // stays active and the panel stays visible.
    EXPECT_TRUE(frame(0.1, "", "v", false).empty());
    EXPECT_TRUE(held->visible);
    EXPECT_EQ(editor.activeTools["main"], "translate");
    console()->visible = false;
    // The release is sent again with the console hidden. It comes 0.5 + 0.1 + 0.1 = 0.7 s after
    // the press, so it counts as a hold and springs back to selectobjects.
    frame(0.1, "", "v", false);
    EXPECT_FALSE(held->visible);
    EXPECT_EQ(editor.activeTools["main"], "selectobjects");
}

TEST_F(EditorStateMachine, ToolsBelongToTheirGui) {
    editor.forceActive("translate", "uv");
    EXPECT_FALSE(editor.toolActive("translate", "uv"));  // "main" has the input
    // The key reaches only the GUI that has the input: exactly one tool switches, the main view's,
    // and the uv window keeps its translate.
    EXPECT_TRUE(frame(0.1, "c", "", false).size() == 1);
    EXPECT_EQ(editor.activeTools["uv"], "translate");
    // Handing over the input is enough to make the stored uv tool active without a key, and it
    // silences the main view's rotate at the same time.
    editor.activeGui = "uv";
    EXPECT_TRUE(editor.toolActive("translate", "uv"));
    EXPECT_FALSE(editor.toolActive("rotate", "main"));
}

TEST_F(EditorStateMachine, WindowKeysOpenAndCloseTheirWindow) {
    struct Case {
        const char* window;
        char key;
    };
    const Case cases[] = {{"uv", 'u'},         {"script", 'r'},   {"explorer", 'e'},
                          {"properties", 'd'}, {"material", 'm'}, {"new", 'n'}};
    for (const Case& c : cases) {
        const std::string key(1, c.key);
        // Pressed and released at once: open until pressed again.
        SetUp();
        // With one object selected the uv, properties and material windows accept to open, so the
        // same steps serve all six windows.
        selectObjects(1);
        // The blocks below build on each other: each starts with the window as the one before left
        // it. A tap opens, its release keeps the window open, and the next press closes it at
        // once, before the key comes up.
        windowFrame(0.1, key, "", true);
        EXPECT_EQ(editor.activeGui, c.window);
        windowFrame(0.1, "", key, true);
        EXPECT_EQ(editor.activeGui, c.window);
        windowFrame(0.1, key, "", true);
        EXPECT_EQ(editor.activeGui, "main") << c.window;
        windowFrame(0.1, "", key, true);

        // Held over 0.4 s and released with ctrl still held: closed.
        windowFrame(0.1, key, "", true);
        // The window closes only because ctrl is still down at the release; the next block repeats
        // the hold with ctrl up and expects the opposite.
        windowFrame(1.0, "", key, true);
        EXPECT_EQ(editor.activeGui, "main") << c.window;

        // Held, but ctrl let go first: it stays open.
        windowFrame(0.1, key, "", true);
        windowFrame(1.0, "", key, false);
        EXPECT_EQ(editor.activeGui, c.window);

        // The letter without ctrl neither opens nor closes.
        windowFrame(0.1, key, key, false);
        EXPECT_EQ(editor.activeGui, c.window);
    }
}

TEST_F(EditorStateMachine, AnotherWindowsKeyTakesTheInputAtOnce) {
    selectObjects(1);
    windowFrame(0.1, "u", "u", true);
    ASSERT_EQ(editor.activeGui, "uv");
    // A single frame has to do both halves, closing the uv window and opening the explorer, with
    // no stop at the main view in between.
    windowFrame(0.1, "e", "", true);
    EXPECT_EQ(editor.activeGui, "explorer");
}

TEST_F(EditorStateMachine, WindowsThatEditOneObjectNeedExactlyOne) {
    struct Case {
        char key;
        const char* window;
        const char* subject;
    };
    const Case cases[] = {{'u', "uv", "UVs"}, {'d', "properties", "Properties"}, {'m', "material", "Material"}};
    for (const Case& c : cases) {
        // The nearest counts on either side of the one that is accepted; each has its own message.
        for (int selected : {0, 2}) {
            // Starts the case with an empty feed, since exactly one message is expected below.
            SetUp();
            selectObjects(selected);
            windowFrame(0.1, std::string(1, c.key), "", true);
            EXPECT_EQ(editor.activeGui, "main");
            ASSERT_EQ(editorFeed.messages.size(), 1u);
            EXPECT_EQ(editorFeed.messages[0],
                      std::string("Can't Edit ") + c.subject +
                          (selected == 0 ? ", No Object Selected" : ", Multiple Objects Selected"));
        }
    }
}

TEST_F(EditorStateMachine, ARequestFromCodeOpensOnceOrIsConsumedByTheRefusal) {
    // Nothing is selected yet, so this request has to be refused.
    editor.forceGui("properties", true);
    windowFrame(0.1, "", "", false);
    EXPECT_EQ(editor.activeGui, "main");
    EXPECT_EQ(editorFeed.messages.size(), 1u);
    // The refusal uses up the request. Were it to stay pending, each further frame would refuse it
    // again and post the same message.
    EXPECT_EQ(editor.pendingGui, "");
    windowFrame(0.1, "", "", false);
    EXPECT_EQ(editorFeed.messages.size(), 1u);  // asked once, refused once

    selectObjects(1);
    editor.forceGui("properties", true);
    windowFrame(0.1, "", "", false);
    EXPECT_EQ(editor.activeGui, "properties");
    EXPECT_EQ(editor.pendingGui, "");

    // The main view asked for: the window that has the input closes.
    editor.forceGui("main", true);
    windowFrame(0.1, "", "", false);
    EXPECT_EQ(editor.activeGui, "main");
    EXPECT_EQ(editor.pendingGui, "");
    // With the main view in charge, a request no window takes stays until replaced.
    editor.forceGui("main", true);
    windowFrame(0.1, "", "", false);
    EXPECT_EQ(editor.pendingGui, "main");
    // With false as the second argument the call requests nothing, and the pending "main" is not
    // replaced.
    editor.forceGui("explorer", false);
    EXPECT_EQ(editor.pendingGui, "main");
}

TEST_F(EditorStateMachine, AWindowThatEditsOneObjectClosesWhenItIsNoLongerTheOnlyOneSelected) {
    for (const char* window : {"uv", "properties", "material"}) {
        // Needed in each pass, because the pass before ended by clearing the selection.
        selectObjects(1);
        editor.forceGui(window, true);
        windowFrame(0.1, "", "", false);
        EXPECT_EQ(editor.activeGui, window);
        editor.clearSelection();
        // The window closes without a word: the message about a missing object belongs to opening
        // a window, not to losing the object while it is open.
        windowFrame(0.1, "", "", false);
        EXPECT_EQ(editor.activeGui, "main") << window;
        EXPECT_TRUE(editorFeed.messages.empty()) << window;
    }
    // The others stay.
    editor.forceGui("explorer", true);
    windowFrame(0.1, "", "", false);
    // The second frame is the real check. The first only opens the explorer, and with nothing
    // selected a window that needs an object would close here.
    windowFrame(0.1, "", "", false);
    EXPECT_EQ(editor.activeGui, "explorer");
}

TEST_F(EditorStateMachine, EveryWindowClosesOnTheHidingFrame) {
    for (const char* window : {"uv", "properties", "material", "new", "explorer", "script", "projects"}) {
        // The flag alone must be enough: the test opens none of these windows, sends no key, and
        // still expects deactivateGui to agree for each name.
        editor.hidingFrame = true;
        EXPECT_TRUE(editor.deactivateGui(window)) << window;
    }
}

TEST_F(EditorStateMachine, ShortcutTestMatchesKeyAndCtrlExactlyAndIgnoresShift) {
    struct Case {
        const char* what;
        unsigned char sent;  // as the window system sends it
        int modifiers;
        const char* gui;
        bool console;
        bool tab;         // typed in the same frame: it shows or hides the console at the frame's end
        bool fires;       // as ctrl-z
        bool firesPlain;  // as z
    };
    // With ctrl down a letter arrives as its control code, its place in the alphabet: 26 for z and
    // 25 for y. Shift turns a plain z into 'Z', yet it still has to match "z".
    const Case cases[] = {
        {"ctrl-z", 26, GLUT_ACTIVE_CTRL, "main", false, false, true, false},
        {"ctrl-shift-z", 26, GLUT_ACTIVE_CTRL | GLUT_ACTIVE_SHIFT, "main", false, false, true, false},
        {"plain z", 'z', 0, "main", false, false, false, true},
        {"shift-z", 'Z', GLUT_ACTIVE_SHIFT, "main", false, false, false, true},
        {"ctrl-z for a GUI without the input", 26, GLUT_ACTIVE_CTRL, "uv", false, false, false, false},
        {"ctrl-z with the console shown", 26, GLUT_ACTIVE_CTRL, "main", true, false, false, false},
        {"z in the frame whose tab shows the console", 'z', 0, "main", false, true, false, false},
        {"z in the frame whose tab hides the console", 'z', 0, "main", true, true, false, true},
        {"ctrl-y", 25, GLUT_ACTIVE_CTRL, "main", false, false, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        // A lambda without captures can read this variable only because it is static. A static is
        // initialised just once, so each case assigns its value separately.
        static int modifiers;
        modifiers = c.modifiers;
        setModifierReader([] { return modifiers; });
        // The tab's switch comes only at the end of the frame, so activateEvent has to look ahead.
        // Console hidden and tab typed counts as shown, and the z is swallowed; console shown and
        // tab typed counts as hidden, and the z fires.
        if (c.tab) {
            Key('\t', 0, 0);
            KeyUp('\t', 0, 0);
        }
        Key(c.sent, 0, 0);
        keyboard.update();
        console()->visible = c.console;
        EXPECT_EQ(editor.activateEvent("z", true, c.gui), c.fires) << c.what;
        EXPECT_EQ(editor.activateEvent("z", false, c.gui), c.firesPlain) << c.what;
    }
}

// Every key of a frame came between two frames, as on a slow frame: ctrl went down, the letter
// was typed and ctrl let go (a chord), or ctrl went down and up before the letter (a plain one).
// The held ctrl flag, polled at the frame, reads not held either way; the letter's own event
// tells them apart.
TEST_F(EditorStateMachine, ACtrlChordInsideOneFrameIsAChord) {
    // The letters u and e stand in both maps: plain they switch a tool, with ctrl they open a
    // window, so a wrong reading of ctrl shows up twice.
    const std::map<char, std::string> toolOf = {{'v', "translate"},     {'c', "rotate"},         {'x', "scale"},
                                                {'s', "navigate"},      {'u', "selectpolygons"}, {'e', "selectedges"},
                                                {'t', "selectvertices"}};
    const std::map<char, std::string> windowOf = {{'u', "uv"},         {'r', "script"},   {'e', "explorer"},
                                                  {'d', "properties"}, {'m', "material"}, {'n', "new"}};
    // The whole alphabet is tried, so that letters found in neither map are shown to do nothing.
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        for (bool chord : {true, false}) {
            SetUp();
            selectObjects(1);
            editor.forceActive("selectobjects", "main");
            const std::string what = std::string(chord ? "ctrl-" : "plain ") + letter;
            clockNow += 100000;
            ctrlHeld = true;
            specialFunc(GLUT_KEY_CTRL_L, 0, 0);
            // The comma puts both actions under the if. Chord and plain letter send the same
            // events, and only the place of ctrl's release differs: before the letter here, after
            // it below.
            if (!chord) ctrlHeld = false, specialUpFunc(GLUT_KEY_CTRL_L, 0, 0);
            Key(typed(letter, chord), 0, 0);
            KeyUp(typed(letter, chord), 0, 0);
            if (chord) ctrlHeld = false, specialUpFunc(GLUT_KEY_CTRL_L, 0, 0);
            keyboard.update();
            // The flag is down in both variants, so the checks that follow can pass only if the
            // letter's own event is used.
            EXPECT_FALSE(keyboard.ctrl) << what;
            EXPECT_EQ(editor.activateEvent(std::string(1, letter), true, "main"), chord) << what;
            EXPECT_EQ(editor.activateEvent(std::string(1, letter), false, "main"), !chord) << what;

            std::vector<std::string> switched;
            // All the main view's tools are asked, not just the expected one, so that a letter
            // switching a second tool would be noticed.
            for (const char* tool : mainTools)
                if (editor.activateTool(tool, "main")) switched.push_back(tool);
            const auto tool = toolOf.find(letter);
            const bool switches = !chord && tool != toolOf.end();
            EXPECT_EQ(switched, switches ? std::vector<std::string>{tool->second} : std::vector<std::string>{}) << what;

            pollWindows();
            const auto window = windowOf.find(letter);
            // A window opens only for a chord whose letter has one; a plain u, for example,
            // switches to selectpolygons above and leaves the main view in charge.
            EXPECT_EQ(editor.activeGui, chord && window != windowOf.end() ? window->second : "main") << what;
        }
    }
}

TEST_F(EditorStateMachine, SideWindowsOpenAndCloseWithTheStateMachineAndShowTheirElementsWithTheirFlag) {
    const ObjectAddress fade = windowFade("explorer");
    const Panel* backdrop = panelAt(fade);
    EXPECT_EQ(backdrop->name, "explorerFade");
    EXPECT_TRUE(backdrop->pos == FloatVector3d(0, 0, 90));
    EXPECT_EQ(backdrop->color, Color(0, 0, 0, 0.5f));
    EXPECT_TRUE(backdrop->percent);
    EXPECT_TRUE(backdrop->scale == FloatVector2d(1, 1));
    EXPECT_FALSE(backdrop->visible);

    const ObjectAddress line = hiddenText("sideWindowLine", 300, -5, 91, "line");
    const Array<ObjectAddress> elements{fade, line};
    // The window's own flag. stepSideWindow changes it in place, and the steps below also change
    // it by hand to play a window that closes itself.
    bool shown = false;
    // Plays one frame for the state machine, then lets the side window follow it. After each step
    // the returned value, the flag and the visibility of both elements must agree.
    const auto step = [&](double seconds, const std::string& down, const std::string& up, bool ctrl) {
        frame(seconds, down, up, ctrl);
        const bool result = stepSideWindow("explorer", shown, elements);
        EXPECT_EQ(result, shown);
        EXPECT_EQ(backdrop->visible, shown);
        EXPECT_EQ(textAt(line)->visible, shown);
        return result;
    };
    EXPECT_FALSE(step(0.1, "", "", false));
    EXPECT_TRUE(step(0.1, "e", "", true)) << "ctrl-e opens it";
    EXPECT_EQ(editor.activeGui, "explorer");
    EXPECT_TRUE(step(0.1, "", "e", true)) << "a tap's release keeps it open";
    EXPECT_TRUE(step(0.1, "", "", false));
    shown = false;  // the window closed itself: hidden, still the active window
    // The flag and the state machine may differ: the elements stay hidden while the explorer is
    // still the active window, and the step does not show them again.
    EXPECT_FALSE(step(0.1, "", "", false));
    EXPECT_EQ(editor.activeGui, "explorer");
    // As the explorer is still active, this press counts as closing it, although nothing is on
    // screen. That is why it takes another ctrl-e to bring the window back.
    EXPECT_FALSE(step(0.1, "e", "e", true)) << "ctrl-e closes it in the state machine";
    EXPECT_EQ(editor.activeGui, "main");
    EXPECT_TRUE(step(0.1, "e", "e", true)) << "and a further one opens it again";
    // No key is sent in the last step, so the closing can come only from this flag.
    editor.hidingFrame = true;
    EXPECT_FALSE(step(0.1, "", "", false)) << "hiding the editor closes it";
}

}  // namespace
