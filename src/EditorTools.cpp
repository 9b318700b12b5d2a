// The editor's input handler for the 3D view, run once per shown frame (and
// on the frame the editor hides) in one fixed order: the tools' drags, tool
// switches and their help texts, key commands, navigation and the marquee.
// Nearly everything tests the GUI "main", so it does not react while a side
// window has the input or the script console is shown: the keys of the top
// bar's commands (ctrl-z, ctrl-y, ctrl-s, ctrl-b), which its buttons run over
// any window, and escape, which closes a window, work whatever has the input,
// as do the few steps that say so. Key commands shared with a button call the
// button's action, so both do the same.

#include "editor.hpp"

#include <algorithm>

#include "conf.hpp"
#include "draw.hpp"
#include "editorButtons.hpp"
#include "mouseMac.hpp"
#include "objects.hpp"
#include "textpanel.hpp"

namespace {

bool typed(const char* key, bool ctrl = false) { return editor.activateEvent(key, ctrl, "main"); }

// A key of the commands that the top bar's buttons run too: it works whatever window has the input,
// as the buttons above the windows do.
bool typedAnywhere(const char* key) { return editor.activateEvent(key, true, editor.activeGui); }

bool active(const char* tool) { return editor.toolActive(tool, "main"); }

// Every object's entry of a sub-object list emptied; the entries stay.
void clearEntries(Array<Array<int>>& lists) {
    for (Array<int>& entry : lists) entry.clear();
}

// Whether a selected object has an entry in the list; entries past the
// selected objects (picking leaves spare ones) count for nothing.
bool anyEntry(const Array<Array<int>>& lists) {
    const size_t used = std::min(lists.size(), selectedObjects.size());
    for (size_t i = 0; i < used; ++i)
        if (!lists[i].empty()) return true;
    return false;
}

// The help text of a tool of the main view. The polygon tool names its key
// commands only while a triangle is selected for them to work on.
const char* helpOf(const String& tool) {
    if (tool == "selectpolygons" && !anyEntry(selectedPolygons)) return "Select Tool\n\nmouse-l : Select Polygons";
    return toolHelpText(tool);
}

// What a tool starts with. The vertex and edge tools drop the other
// sub-object lists, which a drag would move first (the polygon tool drops the
// edges and vertices on every frame it is active). Select-objects chosen by
// its key starts with nothing selected, unless a held key sprang back to it
// (what was selected meanwhile stays); chosen by its button it keeps the
// selected objects and lights and drops only the sub-object lists.
void startSelection(const String& tool, bool byKey) {
    if (tool == "selectobjects") {
        if (!byKey) {
            clearEntries(selectedPolygons);
            clearEntries(selectedEdges);
            clearEntries(selectedVertices);
        } else if (!editor.wasSticky()) {
            editor.deselectMeshesAndLights();
        }
    } else if (tool == "selectvertices") {
        clearEntries(selectedPolygons);
        clearEntries(selectedEdges);
    } else if (tool == "selectedges") {
        clearEntries(selectedPolygons);
        clearEntries(selectedVertices);
    }
}

// A tool's switch by its key, with its help text and its selection.
bool switchTo(const char* tool) {
    if (!editor.activateTool(tool, "main")) return false;
    toolCommandsStart = helpOf(tool);
    startSelection(tool, true);
    return true;
}

bool transformToolActive() { return active("translate") || active("scale") || active("rotate"); }

// A static object dragged must be brought up to date every frame, and the
// compiled static drawing with it.
void refreshDraggedStatics() {
    if (!mouse.l && !mouse.r && !mouse.m) return;
    bool any = false;
    for (Object* object : selectedObjects)
        if (object->flags & OBJECT_FLAG_STATIC) {
            object->update();
            any = true;
        }
    if (any) drawRefreshAll();
}

void switchTools() {
    for (const char* tool : {"translate", "rotate", "scale", "selectobjects", "selectpolygons"}) switchTo(tool);
    if (active("selectpolygons")) {
        toolCommandsStart = helpOf("selectpolygons");
        clearEntries(selectedEdges);
        clearEntries(selectedVertices);
    }
    switchTo("selectvertices");
    switchTo("selectedges");
}

void keyCommands() {
    if (typedAnywhere("z")) undoAction();
    if (typedAnywhere("y")) redoAction();
    if (typed("h")) hideSelectedAction();
    if (typed("a", true)) selectAllAction();
    if (typedAnywhere("s")) saveAction();
    if (typedAnywhere("b")) buildAction();
    // Placed every frame, whatever has the input.
    // Just above the bottom bar, which would cover it.
    textAt(solomode)->pos.y = barDepth + 20 - static_cast<float>(conf->currentHeight);
    if (typed("o")) soloAction();
    if (typed("a")) frameAllAction();
    if (typed("f")) frameSelectedAction();
    if (typed("b")) remakeLightmapsButtonAction();
    if (typed("n")) normalsAction();
    if (typed("i")) editor.invertNormals();
}

// Triangles first when both contexts hold.
void meshCommands() {
    const bool triangles = active("selectpolygons") || (anyEntry(selectedPolygons) && transformToolActive());
    const bool edges = active("selectedges") || (anyEntry(selectedEdges) && transformToolActive());
    if (triangles && typed("d")) editor.duplicatePolygon();
    if (triangles && typed("r")) editor.bridgePolygons();
    if (edges && typed("d")) editor.duplicateEdges();
}

void viewKeys() {
    if (typed("1")) freeCameraAction();
    if (typed("2")) freeOrthographicCameraAction();
    if (typed("3")) topCameraAction();
    if (typed("4")) frontCameraAction();
    if (typed("5")) rightCameraAction();
}

}  // namespace

void Editor::chooseTool(String tool, bool keepSelection) {
    // The UV window's one tool, chosen while the window has the input, is
    // the window's.
    if (activeGui == "uv" && tool == "translate") {
        forceActive(tool, "uv");
        return;
    }
    forceActive(tool, "main");
    // No key is held whose release could bring an earlier tool back.
    previousTools["main"] = "";
    sticky = false;
    toolCommandsStart = helpOf(tool);
    if (!keepSelection) startSelection(tool, false);
}

void Editor::tools() {
    dragSelection();
    if (typed("i", true)) expertAction();
    refreshDraggedStatics();
    switchTools();
    keyCommands();
    meshCommands();
    // Whatever has the input: only the chosen object's normals are drawn.
    if (conf->normals) conf->normalsSolo = selectedObjects.empty() ? String() : selectedObjects[0]->name;
    // Escape quits from the main view, and closes a window that has the input.
    if (typed("escape"))
        quitAction();
    else if (editor.activateEvent("escape", false, editor.activeGui))
        editor.forceGui("main", true);
    switchTo("navigate");
    navigateCamera();
    if (typed("delete")) deleteSelection();
    updateMarquee();
    viewKeys();
}
