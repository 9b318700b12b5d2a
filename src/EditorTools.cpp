// The editor's input handler for the 3D view, run once per shown frame (and
// on the frame the editor hides) in one fixed order: the tools' drags, tool
// switches and their help texts, key commands, navigation and the marquee.
// Everything tests the GUI "main", so nothing here reacts while a side window
// has the input or the script console is shown; the few steps that run
// whatever the GUI say so. Key commands shared with a button call the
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

bool active(const char* tool) { return editor.toolActive(tool, "main"); }

// A tool's switch; on it the tool's help text becomes the current one.
bool switchTo(const char* tool) {
    if (!editor.activateTool(tool, "main")) return false;
    toolCommandsStart = toolHelpText(tool);
    return true;
}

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
    for (const char* tool : {"translate", "rotate", "scale"}) switchTo(tool);
    // A key held and sprung back keeps what was selected meanwhile.
    if (switchTo("selectobjects") && !editor.wasSticky()) editor.deselectMeshesAndLights();
    switchTo("selectpolygons");
    if (active("selectpolygons")) {
        toolCommandsStart = anyEntry(selectedPolygons)
                                ? "Select Tool\n\nmouse-l : Select Polygons\nmouse-l : Marquee\n\nd : Duplicate "
                                  "Polygon\ni : Invert Polygon\nb : Bridge Polygon\nn : Inset Polygon"
                                : "Select Tool\n\nmouse-l : Select Polygons";
        clearEntries(selectedEdges);
        clearEntries(selectedVertices);
    }
    if (switchTo("selectvertices")) {
        clearEntries(selectedPolygons);
        clearEntries(selectedEdges);
    }
    if (switchTo("selectedges")) {
        clearEntries(selectedPolygons);
        clearEntries(selectedVertices);
    }
}

void keyCommands() {
    if (typed("z", true)) undoAction();
    if (typed("y", true)) redoAction();
    if (typed("h")) hideSelectedAction();
    if (typed("a", true)) selectAllAction();
    if (typed("s", true)) editor.saveLevel();
    if (typed("b", true)) buildAction();
    // Placed every frame, whatever has the input.
    textAt(solomode)->pos.y = static_cast<float>(20 - conf->currentHeight);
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

void Editor::tools() {
    dragSelection();
    if (typed("i", true)) expertAction();
    refreshDraggedStatics();
    switchTools();
    keyCommands();
    meshCommands();
    // Whatever has the input: only the chosen object's normals are drawn.
    if (conf->normals) conf->normalsSolo = selectedObjects.empty() ? String() : selectedObjects[0]->name;
    if (typed("escape")) quitAction();
    switchTo("navigate");
    navigateCamera();
    if (typed("delete")) deleteSelection();
    updateMarquee();
    viewKeys();
}
