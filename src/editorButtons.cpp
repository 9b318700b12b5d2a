// The editor's four button bars: the buttons init makes, their actions and
// their hover texts. Each button is a border, a face and an icon panel; the
// face and the icon run the action when the left button is released over
// them (the overlay's picking).

#include "editorButtons.hpp"

#include "EditorAlerts.hpp"
#include "conf.hpp"
#include "panel.hpp"

namespace {

// One row of the button table: its bar (0 left, 1 right, 2 top, 3 bottom),
// label, icon, action and hover text, and the tool of the main view that
// tints a tool button.
struct ButtonRow {
    int bar;
    // Completes the border panel's name, by which rowOf finds the row again, so a label must be
    // unique within its bar. An empty label stands for a gap.
    const char* label;
    const char* icon;
    void (*action)();
    // Null keeps the row out of rowOf's search, as for the gap row.
    const char* hover;
    // Must be the same string that the button's action hands to chooseTool, since the left bar's
    // tint asks for the active tool by this name.
    const char* tool;
};

// Rows of one bar appear on it in the order they stand here. Rows of different bars could be mixed
// without effect, because addBarButtons filters by bar.
const ButtonRow buttonTable[] = {
    {0, "navigate", "camera.tga", setNavigate, "Navigate [s]", "navigate"},
    {0, "Select Objects", "objects.tga", setObjects, "Select Objects [space]", "selectobjects"},
    {0, "Select Edges", "edges.tga", setEdges, "Select Edges [e]", "selectedges"},
    {0, "Select Polygons", "polys.tga", setPolys, "Select Polygons [u]", "selectpolygons"},
    {0, "Select Vertices", "points.tga", setVertices, "Select Vertices [t]", "selectvertices"},
    {0, "translate", "pos.tga", setTranslate, "Translate [v]", "translate"},
    {0, "rotate", "rot.tga", setRotate, "Rotate [c]", "rotate"},
    {0, "scale", "scale.tga", setScale, "Scale [x]", "scale"},
    {0, "", "material.tga", showMaterialEditor, nullptr, nullptr},  // the gap between tools and windows
    {0, "Properties", "properties.tga", showProperties, "Properties [ctrl-d]", nullptr},
    {0, "Material Editor", "material.tga", showMaterialEditor, "Material Editor [ctrl-m]", nullptr},
    {0, "UV Editor", "uv.tga", showUVEditor, "UV Editor [ctrl-u]", nullptr},
    {0, "Script Editor", "script.tga", showScriptEditor, "Script Editor [ctrl-r]", nullptr},
    {0, "Explorer", "explorer.tga", showExplorer, "Explorer [ctrl-e]", nullptr},
    {1, "Add Cube", "cube.tga", addCubeAction, "Add Cube [ctrl-n c]", nullptr},
    {1, "Add Grid", "grid.tga", addGridAction, "Add Grid [ctrl-n g]", nullptr},
    {1, "Add Point Light", "light.tga", addPointLightAction, "Add Point Light [ctrl-n l]", nullptr},
    {1, "Add Spotlight", "spotlight.tga", addSpotlightAction, "Add Spotlight [ctrl-n s]", nullptr},
    {1, "Rebuild Lightmap", "ls.tga", remakeLightmapsButtonAction, "Build Lightmap [b]", nullptr},
    {1, "Delete Selected", "delete.tga", deleteAction, "Delete Selected [delete]", nullptr},
    {2, "Open", "open.tga", openAction, "Open [ctrl-o]", nullptr},
    {2, "Save", "save.tga", saveAction, "Save [ctrl-s]", nullptr},
    {2, "Build Project", "cd.tga", buildAction, "Build Project [ctrl-b]", nullptr},
    {2, "Copy", "copy.tga", copyAction, "Copy (not available)", nullptr},
    {2, "Paste", "paste.tga", pasteAction, "Paste (not available)", nullptr},
    {2, "Cut", "cut.tga", cutAction, "Cut (not available)", nullptr},
    {2, "Undo", "undo.tga", undoAction, "Undo [ctrl-z]", nullptr},
    {2, "Redo", "redo.tga", redoAction, "Redo [ctrl-y]", nullptr},
    {2, "Quit", "quit.tga", quitAction, "Quit [escape]", nullptr},
    {3, "Frame Selected", "frameselection.tga", frameSelectedAction, "Frame Selected [f]", nullptr},
    {3, "Frame All", "frameall.tga", frameAllAction, "Frame All [a]", nullptr},
    {3, "Hide Selected", "hide.tga", hideSelectedAction, "Hide Selected [h]", nullptr},
    {3, "Select All", "selectall.tga", selectAllAction, "Select All [ctrl-a]", nullptr},
    {3, "Local Mode", "local.tga", localAction, "Local Mode: Properties [ctrl-d]", nullptr},
    {3, "Global Mode", "global.tga", globalAction, "Global Mode: Properties [ctrl-d]", nullptr},
    {3, "Snap", "snap.tga", snapAction, "Snap (not available)", nullptr},
    {3, "Show Normals", "normals.tga", normalsAction, "Show Normals [n]", nullptr},
    {3, "Wireframe", "wireframe.tga", wireframeAction, "Wireframe (not available)", nullptr},
    {3, "Solo", "solo.tga", soloAction, "Solo Selected Object [o]", nullptr},
    {3, "Expert Mode", "expert.tga", expertAction, "Expert Mode [ctrl-i]", nullptr},
    {3, "Free Camera", "freecamera.tga", freeCameraAction, "Free Camera [1]", nullptr},
    {3, "Free Orthographic Camera", "freeorthographiccamera.tga", freeOrthographicCameraAction,
     "Free Orthographic Camera [2]", nullptr},
    {3, "Top Camera", "topcamera.tga", topCameraAction, "Top Camera [3]", nullptr},
    {3, "Front Camera", "frontcamera.tga", frontCameraAction, "Front Camera [4]", nullptr},
    {3, "Right Camera", "rightcamera.tga", rightCameraAction, "Right Camera [5]", nullptr},
};

// Rebuilds each row's border name and compares: bar 0 with "editorButtonLrotate" gives the rotate
// row. The first match wins, and a name that fits no row gives null.
const ButtonRow* rowOf(int bar, const String& borderName) {
    for (const ButtonRow& row : buttonTable)
        if (row.bar == bar && row.hover != nullptr && borderName == barPrefix(bar) + row.label) return &row;
    return nullptr;
}

// One of a button's three panels, hidden, in pixels.
ObjectAddress buttonPanel(const String& name, FloatVector2d at, float z, float side, float shade) {
    ObjectAddress address = Editor::add(name, "panel");
    Panel* panel = panelAt(address);
    panel->pos = FloatVector3d(at.x, at.y, z);
    panel->scale = FloatVector2d(side, side);
    panel->color = Color(shade, shade, shade, 1);
    panel->keepAspectRatio = true;
    panel->percent = false;
    panel->visible = false;
    return address;
}

}  // namespace

// The struct points at the shared arrays themselves, so a push through it changes the bar. Any
// number other than 0, 1 or 2 gives the bottom bar, which is why addButton checks the range first.
BarArrays barArrays(int bar) {
    switch (bar) {
        case 0:
            return {&buttonsL, &buttonsLB, &buttonsLI};
        case 1:
            return {&buttonsR, &buttonsRB, &buttonsRI};
        case 2:
            return {&buttonsT, &buttonsTB, &buttonsTI};
        default:
            return {&buttonsB, &buttonsBB, &buttonsBI};
    }
}

// The bar must be 0 to 3, as it indexes the letters unchecked; 2 gives "editorButtonT".
String barPrefix(int bar) {
    static const char* const letters = "LRTB";
    // The String is built first so that + appends the letter; a bare literal plus a char would
    // move the pointer instead.
    return String("editorButton") + letters[bar];
}

// The text belongs to the static table, so the pointer stays valid and must not be freed. Null
// tells the hover code to leave the tooltip's text alone.
const char* buttonHoverText(int bar, const String& borderName) {
    const ButtonRow* row = rowOf(bar, borderName);
    return row ? row->hover : nullptr;
}

const char* buttonTool(int bar, const String& borderName) {
    const ButtonRow* row = rowOf(bar, borderName);
    return row ? row->tool : nullptr;
}

void Editor::addButton(String label, void (*action)(), String icon, int bar) {
    // Only bars 0 to 3 exist; another number makes nothing.
    if (bar < 0 || bar > 3) return;
    BarArrays arrays = barArrays(bar);
    if (label.empty()) {
        // A gap, in the left bar only: one empty slot.
        if (bar == 0) {
            // All three arrays get a null entry, so one index still means the same button in each.
            // The left bar's layout takes the null face as the sign to stack the later buttons
            // from the bottom edge.
            arrays.borders->push_back(ObjectAddress());
            arrays.faces->push_back(ObjectAddress());
            arrays.icons->push_back(ObjectAddress());
        }
        // An empty label ends here for the other bars too, without adding a slot.
        return;
    }
    // Read before anything is pushed: it is both the new button's index and the number in its face
    // and icon names. A gap counts, so Properties, after eight tools and the gap, gets 9 and
    // starts at y = -450.
    const int n = static_cast<int>(arrays.borders->size());
    const float step = 50.0f * static_cast<float>(n);
    // Start positions; the editor's frame lays the bars out from the window size.
    FloatVector2d borderAt, faceAt, iconAt;
    switch (bar) {
        case 0:
            // y falls going down the window. The face is 46 wide in a border of 50, so the shift
            // of 2 leaves a rim of 2 pixels on each side.
            borderAt = iconAt = FloatVector2d(0, -step);
            faceAt = FloatVector2d(2, -2 - step);
            break;
        case 1:
            // Only the x values are provisional, being replaced from the window width on each
            // frame's layout; y stays as set here.
            borderAt = iconAt = FloatVector2d(1500, -step);
            faceAt = FloatVector2d(1502, -2 - step);
            break;
        case 2:
            // The top bar's layout step changes nothing, so these positions are final. The extra
            // 50 leaves the corner to the left bar: the third button has step 100 and stands at x
            // = 150.
            borderAt = iconAt = FloatVector2d(step + 50, 0);
            faceAt = FloatVector2d(step + 52, -2);
            break;
        default:
            // Here x stays and the y values are replaced from the window height by the frame's
            // layout.
            borderAt = FloatVector2d(step + 50, -0.958333f);
            faceAt = FloatVector2d(step + 52, 0);
            iconAt = FloatVector2d(step + 50, 0);
            break;
    }
    const String prefix = barPrefix(bar);
    // The border is named by its label because the hover text and the tool are looked up by that
    // name, while the face and icon are numbered. The three depths keep the panels in separate
    // layers.
    const ObjectAddress border = buttonPanel(prefix + label, borderAt, barLayer + 0.1f, 50, 0.8f);
    const ObjectAddress face = buttonPanel(prefix + "B" + n, faceAt, barLayer + 0.2f, 46, 0.4f);
    // The face and the icon both carry the action, while the border gets none, so its rim does not
    // run it.
    panelAt(face)->mouseLUpCallback = action;
    const ObjectAddress picture = buttonPanel(prefix + "I" + n, iconAt, barLayer + 0.3f, 50, 1.0f);
    Panel* iconPanel = panelAt(picture);
    iconPanel->load(Path(icon), 0);
    iconPanel->scale = FloatVector2d(50, 50);
    iconPanel->clickable = false;
    iconPanel->mouseLUpCallback = action;
    // The three are pushed together, after all panels exist, which keeps the arrays equally long
    // and their indices matched.
    arrays.borders->push_back(border);
    arrays.faces->push_back(face);
    arrays.icons->push_back(picture);
}

// Rows go through addButton one by one, the gap row included, and each call appends. Calling this
// twice for a bar would therefore give it a second set of buttons.
void addBarButtons(int bar) {
    for (const ButtonRow& row : buttonTable)
        if (row.bar == bar) editor.addButton(row.label, row.action, row.icon, bar);
}

namespace {

// A button the editor has no command for says so when clicked.
void notAvailable(const char* command) { editor.editorWarning(String(command) + " is not available"); }

}  // namespace

// The actions.
void setNavigate() { editor.chooseTool("navigate"); }
// The names in these tool actions match the tool column of the table; changing one without the
// other would leave the button untinted while its tool is active.
void setObjects() { editor.chooseTool("selectobjects"); }
void setEdges() { editor.chooseTool("selectedges"); }
void setPolys() { editor.chooseTool("selectpolygons"); }
void setVertices() { editor.chooseTool("selectvertices"); }
void setTranslate() { editor.chooseTool("translate"); }
void setRotate() { editor.chooseTool("rotate"); }
void setScale() { editor.chooseTool("scale"); }
// Also serves the local and global mode buttons, so a change here changes three buttons.
void showProperties() { editor.toggleGui("properties"); }
void showMaterialEditor() { editor.toggleGui("material"); }
void showUVEditor() { editor.toggleGui("uv"); }
void showScriptEditor() { editor.toggleGui("script"); }
void showExplorer() { editor.toggleGui("explorer"); }
void setScript() { editor.scriptBannerVisible = !editor.scriptBannerVisible; }
void remakeLightmapsButtonAction() { editor.requestLightmapRebuild(); }
void deleteAction() { editor.deleteSelection(); }
void openAction() { editor.showProjects(); }
void saveAction() { editor.saveLevel(); }
// Only asks the question; buildFinal is handed over as the callback and not called here.
void buildAction() { editor.yescancel("Really build release version of project?", buildFinal); }
// The row stays in the table, so the button is still shown and hovered like the others, and a
// click only gives the warning.
void copyAction() { notAvailable("Copy"); }
void pasteAction() { notAvailable("Paste"); }
void cutAction() { notAvailable("Cut"); }
void undoAction() { editor.undoHistory.undo(); }
void redoAction() { editor.undoHistory.redo(); }
void quitAction() { editor.quit(); }
void frameSelectedAction() { editor.centerSelected(); }
void frameAllAction() { editor.centerAll(); }
void hideSelectedAction() { editor.hideSelection(); }
void selectAllAction() { editor.selectAll(); }
// Sets no mode itself: this and globalAction both just toggle the properties window, as their
// hover texts point out.
void localAction() { showProperties(); }
void globalAction() { showProperties(); }
void snapAction() { notAvailable("Snap"); }
// Flips the flag in the shared configuration, not in the editor, so whatever else reads
// conf->normals sees the change too.
void normalsAction() { conf->normals = !conf->normals; }
void wireframeAction() { notAvailable("Wireframe"); }
void soloAction() { editor.toggleSolo(); }
void expertAction() { editor.expertMode = !editor.expertMode; }
void freeCameraAction() { editor.freeCamera(); }
void freeOrthographicCameraAction() { editor.freeOrthographicCamera(); }
void topCameraAction() { editor.topCamera(); }
void frontCameraAction() { editor.frontCamera(); }
void rightCameraAction() { editor.rightCamera(); }
