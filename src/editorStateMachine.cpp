// The editor's tool and window state machine: which GUI has the input and
// which tool is active in each, decided every frame from the keyboard's
// one-frame edges. Nothing is queued: every caller polls.

#include "editor.hpp"

#include "ScriptConsole.hpp"
#include "consoleKeys.hpp"
#include "editorProjects.hpp"
#include "keyboardMac.hpp"
#include "textpanel.hpp"
#include "timeingMac.hpp"

namespace {

// Held longer than this, a tool or window key acts only until released.
const double springSeconds = 0.4;

// A tool's key (without ctrl): a letter, or ' ' for the space bar; and the
// help text the input handler shows when the tool becomes active. Each line
// names the button or key that does what it says: the right button orbits,
// r bridges (b builds lightmaps, n shows normals), and only the
// select-objects tool draws a marquee.
struct ToolKey {
    const char* tool;
    char key;
    const char* help;
};
const ToolKey toolKeys[] = {
    {"translate", 'v', "Translate Tool\n\nmouse-l : Translate X\nmouse-m : Translate Y\nmouse-r : Translate Z"},
    {"rotate", 'c', "Rotate Tool\n\nmouse-l : Rotate X\nmouse-m : Rotate Y\nmouse-r : Rotate Z"},
    {"scale", 'x', "Scale Tool\n\nmouse-l : Scale X\nmouse-m : Scale Y\nmouse-r : Scale Z"},
    {"navigate", 's', "Navigate Tool\n\nmouse-l : Move\nmouse-m : Zoom\nmouse-r : Orbit"},
    {"selectobjects", ' ', "Select Tool\n\nmouse-l : Select Objects\nmouse-r : Marquee"},
    {"selectpolygons", 'u',
     "Select Tool\n\nmouse-l : Select Polygons\n\nd : Duplicate Polygon\ni : Invert Polygon\nr : Bridge Polygon"},
    {"selectedges", 'e', "Select Tool\n\nmouse-l : Select Edges"},
    {"selectvertices", 't', "Select Tool\n\nmouse-l : Select Vertices"},
};

const ToolKey* toolKey(const String& tool) {
    for (const ToolKey& entry : toolKeys)
        if (tool == entry.tool) return &entry;
    return nullptr;
}

bool keyWentUp(char key) { return key == ' ' ? keyboard.spaceUp : *keyboard.letterUp(key); }

// A window's key (with ctrl) and, for the windows that edit one object, the
// word of its refusal messages.
struct WindowKey {
    const char* window;
    char key;
    const char* subject;
};
const WindowKey windowKeys[] = {
    {"uv", 'u', "UVs"},
    {"script", 'r', nullptr},
    {"explorer", 'e', nullptr},
    {"properties", 'd', "Properties"},
    {"material", 'm', "Material"},
    {"new", 'n', nullptr},
};

const WindowKey* windowKey(const String& window) {
    for (const WindowKey& entry : windowKeys)
        if (window == entry.window) return &entry;
    return nullptr;
}

// A typed key name against the one asked for; a letter matches in either
// case, since the keyboard names a shifted letter in capitals.
bool sameKey(const String& typed, const String& asked) {
    if (typed == asked) return true;
    if (typed.size() != 1 || asked.size() != 1) return false;
    const char a = typed[0], b = asked[0];
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(a) >= 'a' && lower(a) <= 'z' && lower(a) == lower(b);
}

}  // namespace

bool keysTakenElsewhere() { return consoleTakesKeys() || projectsVisible; }

const char* toolHelpText(const String& tool) {
    const ToolKey* key = toolKey(tool);
    return key ? key->help : "";
}

bool Editor::toolActive(String tool, String gui) {
    const String& active = activeTools[gui];
    return active == tool && gui == activeGui;
}

bool Editor::activateEvent(String key, bool ctrl, String gui) {
    // The projects dialog takes typed text; escape is none, so it still quits.
    const bool taken = key == "escape" ? console()->visible : keysTakenElsewhere();
    // Ctrl as it came with the key: a chord typed between two frames is one.
    return gui == activeGui && !taken && keyboard.keyDownCtrl == ctrl && sameKey(keyboard.keyDownExtended, key);
}

bool Editor::unstick() { return engineTime.getTimerSingle("sticky") > springSeconds; }

void Editor::startStickyTimer() { engineTime.startTimerSingle("sticky"); }

bool Editor::wasSticky() { return sticky; }

String Editor::previousTool(String gui) { return previousTools[gui]; }

void Editor::forceActive(String tool, String gui) { activeTools[gui] = tool; }

bool Editor::activateTool(String tool, String gui) {
    // The held key's help, below the tool help, whatever the GUI.
    TextPanel* help = textAt(toolCommands);
    TextPanel* held = textAt(stickyToolCommands);
    if (unstick() && !stickyText.empty()) {
        held->pos.y = help->pos.y - help->scale.y - 20;
        held->visible = true;
    } else {
        held->visible = false;
    }

    if (gui != activeGui || keysTakenElsewhere()) return false;
    String& active = activeTools[gui];
    String& previous = previousTools[gui];

    // The release is seen in the call for the tool the key replaced.
    if (tool == previous) {
        const ToolKey* activeKey = toolKey(active);
        if (activeKey != nullptr && keyboard.wentUp(activeKey->key, false)) {
            stickyText = "";
            if (!unstick()) return false;  // a tap: the new tool stays
            sticky = true;
            previous = "";
            active = tool;
            return true;
        }
    }
    const ToolKey* key = toolKey(tool);
    const bool pressed = key != nullptr && keyboard.wentDown(key->key, false);
    if (tool == active) {
        // Its key pressed again chooses it anew: that key's release, however
        // late, has no earlier tool to spring back to.
        if (pressed) previous = "";
        // Its key let go: the help shown while it was held goes, also where
        // there is no earlier tool to spring back to (a window's one tool).
        if (key != nullptr && keyWentUp(key->key)) stickyText = "";
        return false;
    }
    if (!pressed) return false;
    sticky = false;
    previous = active;
    active = tool;
    startStickyTimer();
    stickyText = help->caption;
    held->setText(stickyText);
    return true;
}

bool Editor::activateGui(String window) {
    if (window == activeGui || keysTakenElsewhere()) return false;
    const WindowKey* key = windowKey(window);
    if (key == nullptr) return false;
    const bool asked = keyboard.wentDown(key->key, true) || pendingGui == window;
    if (!asked) return false;
    if (key->subject != nullptr && selectedObjects.size() != 1) {
        editorError(String("Can't Edit ") + key->subject +
                    (selectedObjects.empty() ? ", No Object Selected" : ", Multiple Objects Selected"));
        pendingGui = "";
        return false;
    }
    activeGui = window;
    pendingGui = "";
    startStickyTimer();
    return true;
}

void Editor::forceGui(String window, bool request) {
    if (request) pendingGui = window;
}

void Editor::toggleGui(String window) { forceGui(activeGui == window ? "main" : window, true); }

bool Editor::deactivateGui(String window) {
    if (hidingFrame) return true;
    if (window != activeGui) return false;
    const WindowKey* key = windowKey(window);
    // The main view asked for (the window's button again, escape, the editor hidden while the
    // window had the input), or the one object the window edits no longer the only one selected (a
    // bar's command, a script): the window closes rather than keep the input while it shows nothing.
    if (pendingGui == "main" || (key != nullptr && key->subject != nullptr && selectedObjects.size() != 1)) {
        activeGui = "main";
        pendingGui = "";
        return true;
    }
    if (keysTakenElsewhere() || key == nullptr) return false;
    // A held key's release, or the key pressed again, with ctrl.
    if ((keyboard.wentUp(key->key, true) && unstick()) || keyboard.wentDown(key->key, true)) {
        activeGui = "main";
        return true;
    }
    return false;
}
