/*
 * Holds the editor's shared state, builds its screen elements at start-up and keeps its selection
 * free of elements that go away. Editor::add makes every panel, text and line here, and the
 * handles it returns are kept in globals that other editor code uses to show or change them.
 * Deletions arrive through the element holder, which removes the pointers from the selection and
 * the solo state together. Around each camera step, preCamera and postCamera freeze the camera and
 * restore its flag, and they must run as a pair.
 */
#include "editor.hpp"

#include "gl.hpp"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "EditorMaterial.hpp"
#include "Polygon2d.hpp"
#include "camera.hpp"
#include "developerLibrary.hpp"
#include "editorButtons.hpp"
#include "elementHolders.hpp"
#include "level.hpp"
#include "light.hpp"
#include "line2d.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "panel.hpp"
#include "textpanel.hpp"

Editor editor;

ProjectDatabase& projectDatabase() { return editor; }

Array<Object*> selectedObjects;
Array<Light*> selectedLights;
Array<NullObject*> selectedNulls;
// These three lists run parallel to selectedObjects: entry i holds the sub-object indices picked
// on mesh i. Whatever removes or reorders meshes must do the same here, or the indices would apply
// to another mesh.
Array<Array<int>> selectedPolygons;
Array<Array<int>> selectedEdges;
Array<Array<int>> selectedVertices;

namespace {

// Keeps the entries of the list whose index drop does not name, in order.
template <class List>
void keepUndropped(List& list, const std::vector<bool>& drop) {
    // Compacts in place: with [a, b, c] and only b flagged, c moves to slot 1 and the tail is
    // erased, leaving [a, c]. Entries beyond the end of drop are kept, so a list longer than the
    // flags is handled too.
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i < drop.size() && drop[i]) continue;
        // Skips moving an entry onto itself, which could empty an inner array.
        if (kept != i) list[kept] = std::move(list[i]);
        ++kept;
    }
    list.erase(list.begin() + static_cast<long>(kept), list.end());
}

template <class Element, class Gone>
void dropEvery(Array<Element*>& list, Gone gone) {
    // Only the pointers leave the list; the elements themselves are not deleted.
    list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
}

// Every selected mesh, light and null for which gone is true leaves the
// selection, a mesh with its sub-object entries; one pass over each list.
template <class Gone>
void dropSelected(Gone gone) {
    // All flags are worked out before any list shrinks, because the four mesh lists share the same
    // indices. With meshes [m0, m1, m2] and m1 gone, slot 1 leaves all four.
    std::vector<bool> drop(selectedObjects.size());
    bool any = false;
    // The inner assignment stores this mesh's flag, and the outer one remembers whether any was
    // set.
    for (size_t i = 0; i < selectedObjects.size(); ++i) any |= drop[i] = gone(selectedObjects[i]);
    if (any) {
        keepUndropped(selectedObjects, drop);
        for (Array<Array<int>>* entries : {&selectedPolygons, &selectedEdges, &selectedVertices})
            keepUndropped(*entries, drop);
    }
    dropEvery(selectedLights, gone);
    dropEvery(selectedNulls, gone);
}

// The editor holds the current level's elements in its selection and solo
// state: it lets go of one that is deleted, and of a level's when that level
// goes or another becomes current. The material window's thumbnails show the
// textures of the level's images: they let go of one that is deleted.
// Defined after the lists, so it goes before them at the end of the run.
class EditorHolder : public ElementHolder {
public:
    void letGo(const void* element) override { editor.letGo(element); }
    void letGoOfEach(const Array<const void*>& elements) override {
        // With nothing selected and no solo mode there is nothing to let go of, so the set is not
        // built.
        if (selectedObjects.empty() && selectedLights.empty() && selectedNulls.empty() && !editor.soloing()) return;
        // The set keeps each membership test cheap, so a bulk deletion costs one pass over the
        // selection, not one per deleted element.
        const std::unordered_set<const void*> gone(elements.begin(), elements.end());
        dropSelected([&gone](const void* element) { return gone.count(element) > 0; });
        editor.forgetSoloStates(gone);
    }
    void letGoOfTexture(unsigned int name) override { materialLetGoOfTexture(name); }

    void letGoOfLevel(const Level& gone) override {
        if (selectedObjects.empty() && selectedLights.empty() && selectedNulls.empty() && !editor.soloing()) return;
        std::unordered_set<const void*> elements;
        for (const Object* mesh : gone.objects) elements.insert(mesh);
        for (const Light* light : gone.lights) elements.insert(light);
        for (const NullObject* null : gone.nulls) elements.insert(null);
        const auto there = [&elements](const void* element) { return elements.count(element) > 0; };
        // One soloed mesh or light of this level is enough to end solo mode as a whole. That
        // differs from a deletion, where only the elements concerned leave the solo lists.
        if (std::any_of(editor.soloObjects.begin(), editor.soloObjects.end(), there) ||
            std::any_of(editor.soloLights.begin(), editor.soloLights.end(), there))
            editor.endSolo();
        dropSelected(there);
    }
};

EditorHolder editorHolder;

}  // namespace

Array<ObjectAddress> buttonsL, buttonsLB, buttonsLI, buttonsR, buttonsRB, buttonsRI;
Array<ObjectAddress> buttonsT, buttonsTB, buttonsTI, buttonsB, buttonsBB, buttonsBI;

ObjectAddress editorLeftBkg, editorRightBkg, editorTopBkg, editorBottomBkg;
ObjectAddress tooltipText, tooltipBkg, scriptBkg, scriptText;
ObjectAddress toolCommands, stickyToolCommands, solomode, marqueeBkg, viewTitle;
String toolCommandsStart;

Map<String, IntVector2d> lmSizes;
bool lmSizesLoaded = false;
String lmSizesFile;
bool renderLMMode = false;
bool editorButtonDownHack = false;
bool cWasFrozen = false;
bool mouseVisibleHack = false, oldEditorMouseVisible = false;
FloatVector4d oldEditorMouseColor;
FloatVector2d oldEditorMouseScale;
int oldEditorMouseTextureId = -1, mousetexid = -1, statusTexId = -1;

// The cast is unchecked: the handle must be one of type OBJECT_PANEL, since any other would be
// read as the wrong class.
Panel* panelAt(const ObjectAddress& address) { return static_cast<Panel*>(address.pointer); }

TextPanel* textAt(const ObjectAddress& address) { return static_cast<TextPanel*>(address.pointer); }

// Any type other than OBJECT_PANEL is taken for a text panel, so handles of lines or polygons must
// not be passed.
void setShown(const ObjectAddress& address, bool shown) {
    if (address.pointer == nullptr) return;
    if (address.type == OBJECT_PANEL)
        panelAt(address)->visible = shown;
    else
        textAt(address)->visible = shown;
}

namespace {

// The element's class is deduced from the list, while the type number is passed separately; the
// two must agree, because users of the handle cast its pointer by that type. The handle is a plain
// reference, and the list keeps the element reachable.
template <class Element>
ObjectAddress made(const String& name, int type, Array<Element*>& list) {
    Element* element = new Element;
    element->name = name;
    list.push_back(element);
    return ObjectAddress(type, element);
}

// A hidden bar background: dark grey, in pixels.
ObjectAddress barBackground(const char* name, float x, float y, float width, float height) {
    ObjectAddress address = Editor::add(name, "panel");
    Panel* panel = panelAt(address);
    panel->visible = false;
    panel->color = Color(0.2f, 0.2f, 0.2f, 1);
    panel->percent = false;
    panel->pos = FloatVector3d(x, y, barLayer);
    panel->scale = FloatVector2d(width, height);
    return address;
}

ObjectAddress hiddenPanel(const char* name) {
    ObjectAddress address = Editor::add(name, "panel");
    panelAt(address)->visible = false;
    return address;
}

ObjectAddress hiddenText(const char* name) {
    ObjectAddress address = Editor::add(name, "textpanel");
    textAt(address)->visible = false;
    return address;
}

// The tooltip, its backdrop, and the script banner with its backdrop.
void makeTooltipAndScript() {
    tooltipText = hiddenText("tooltipText");
    {
        TextPanel* t = textAt(tooltipText);
        t->pos = FloatVector3d(0.06875f, -0.8f, barLayer + 0.5f);
        t->color = Color(1, 1, 1, 1);
        t->fontIndex = 0;
        t->setText("translate");
        t->percent = false;
    }
    tooltipBkg = hiddenPanel("tooltipBkg");
    {
        Panel* p = panelAt(tooltipBkg);
        // The tooltip has to lie over the buttons: this is 98.2 + 0.4 = 98.6, above a button's
        // icon at 98.5 and below the tooltip's text at 98.7.
        p->pos = FloatVector3d(100, -950, barLayer + 0.4f);
        p->color = Color(0.2f, 0.2f, 0.2f, 1);
        p->scale = FloatVector2d(1400, 150);
        p->percent = false;
    }
    scriptBkg = hiddenPanel("scriptBkg");
    {
        Panel* p = panelAt(scriptBkg);
        p->pos.x = 0.0625f;
        p->pos.y = -0.791667f;
        p->color = Color(0.2f, 0.25f, 0.2f, 1);
        p->scale = FloatVector2d(0.875f, 0.125f);
        p->smartCenter = 4.0f / 3.0f;
    }
    scriptText = hiddenText("scriptText");
    {
        TextPanel* t = textAt(scriptText);
        t->pos = FloatVector3d(0.06875f, -0.8f, 54);
        t->color = Color(1, 1, 1, 1);
        t->setText("[script]");
        // The measured pixels as fractions of a 1600 x 1200 screen, a little larger.
        t->scale.x = t->scale.x / 1600 * 1.6f;
        t->scale.y = t->scale.y / 1200 * 1.6f;
        t->smartCenter = 4.0f / 3.0f;
        t->percent = true;
    }
}

// The labels over the 3D view: the tool's commands, the sticky ones, the solo
// mode, the view's title, and the marquee's rectangle.
void makeViewLabels() {
    toolCommands = hiddenText("toolCommands");
    {
        TextPanel* t = textAt(toolCommands);
        // The labels start at x 60 to clear the left bar, which is 50 pixels deep. Down the view
        // they are stacked as the title at -60, these commands at -90, the solo label at -200 and
        // the sticky commands at -250.
        t->pos.x = 60;
        t->pos.y = -90;
        t->color.a = 0.5f;
        t->percent = false;
        t->keepAspectRatio = true;
        t->fontIndex = 0;
        // The help text goes into the global only; the panel's own caption is not set here.
        toolCommandsStart = "Select Tool\n\nmouse-l : Select Objects";
        t->align = "right";
    }
    stickyToolCommands = hiddenText("stickyToolCommands");
    {
        TextPanel* t = textAt(stickyToolCommands);
        t->pos.x = 60;
        t->pos.y = -250;
        t->color = Color(0, 1, 1, 0.5f);
        t->percent = false;
        t->fontIndex = 0;
        t->keepAspectRatio = true;
        // Reads the caption through the toolCommands handle, so that panel has to be made first.
        t->setText(textAt(toolCommands)->caption);
        t->align = "right";
    }
    solomode = hiddenText("solomode");
    {
        TextPanel* t = textAt(solomode);
        t->pos = FloatVector3d(60, -200, 10);
        t->color = Color(0, 1, 1, 1);
        t->percent = false;
        t->keepAspectRatio = true;
        t->setText("Solo Mode");
    }
    marqueeBkg = hiddenPanel("marqueeBkg");
    {
        Panel* p = panelAt(marqueeBkg);
        p->pos = FloatVector3d(0, 0, 10);
        p->color = Color(1, 1, 1, 0.2f);
        p->scale = FloatVector2d(0.875f, 0.125f);
    }
    viewTitle = hiddenText("viewTitle");
    {
        TextPanel* t = textAt(viewTitle);
        t->pos = FloatVector3d(60, -60, 10);
        t->color = Color(1, 1, 1, 0.5f);
        t->percent = false;
        t->fontIndex = 0;
        t->keepAspectRatio = true;
        t->setText("Free Camera");
    }
}

void makeChrome() {
    makeTooltipAndScript();
    makeViewLabels();
}

}  // namespace

void Editor::show() { visible = true; }

bool Editor::isVisible() { return visible; }

// The order matters in places: the bars' handle lists are emptied before buttons are appended to
// them, and the developer library is loaded before the buttons look up their icons. The windows'
// own start-ups run ahead of all that.
bool Editor::init() {
    projectsInit();
    initAlerts();
    initUv();
    initScript();
    initExplorer();
    initProperties();
    initMaterial();
    initNew();

    // Empties the handle lists only; the elements behind the handles stay in the editor's own
    // lists.
    for (Array<ObjectAddress>* bar : {&buttonsL, &buttonsLB, &buttonsLI, &buttonsR, &buttonsRB, &buttonsRI, &buttonsT,
                                      &buttonsTB, &buttonsTI, &buttonsB, &buttonsBB, &buttonsBI})
        bar->clear();

    // The button icons are looked up in the developer library.
    loadDeveloperLibrary();

    initGrid();
    // Made once and kept for the run: a second init must not lose the first.
    if (!quadric) quadric = gluNewQuadric();

    editorLeftBkg = barBackground("editorLeftBkg", 0, 0, 50, 1200);
    // The argument is the bar's number: 0 left, 1 right, 2 top, 3 bottom.
    addBarButtons(0);
    editorRightBkg = barBackground("editorRightBkg", 1500, 0, 50, 1200);
    addBarButtons(1);
    editorTopBkg = barBackground("editorTopBkg", 50, 0, 1600, 50);
    addBarButtons(2);
    editorBottomBkg = barBackground("editorBottomBkg", 50, -700, 1600, 50);
    addBarButtons(3);

    makeChrome();
    marqueeActive = false;
    return true;
}

void Editor::initGrid() {
    // Two passes of 41 lines each make the 82 lines: the first runs along z, the second along x.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = -20; i <= 20; ++i) {
            // Shifts the range so that names count from 0: i = -20 gives editorGridX0, the line
            // through the origin is editorGridX20 and the last is editorGridX40.
            const String name = String(pass == 0 ? "editorGridX" : "editorGridZ") + (i + 20);
            ObjectAddress address = add(name, "line");
            Line3d* line = static_cast<Line3d*>(address.pointer);
            if (pass == 0) {
                // For i = -5 the line starts at (-5, 0, -20) and its direction of 40 along z takes
                // it to z = 20, so the grid is centred on the origin.
                line->start = FloatVector3d(static_cast<float>(i), 0, -20);
                line->direction = FloatVector3d(0, 0, 40);
            } else {
                line->start = FloatVector3d(-20, 0, static_cast<float>(i));
                line->direction = FloatVector3d(40, 0, 0);
            }
            line->visible = false;
            // The lines through the origin stand out from the grey ones. Only red is set here, so
            // their other channels keep the values a new line has; the grey lines likewise keep
            // their alpha.
            if (i == 0)
                line->colour.r = 1.0f;
            else
                line->colour = Color(0.25f, 0.25f, 0.25f, line->colour.a);
            gridLines.push_back(address);
        }
    }
}

void Editor::preCamera() {
    // Runs before the visibility test because a hidden editor needs it as well, to set the eyes
    // straight ahead again. The current level must therefore have a camera even while the editor
    // is hidden.
    lookAlongCameraPitch(*level->camera);
    if (!visible) return;
    // There is a single slot for the saved flag. A second preCamera before the matching postCamera
    // would save the editor's own true over the camera's real flag, so each camera has to be
    // finished before the next one starts.
    cWasFrozen = level->camera->freeze;
    level->camera->freeze = true;
}

void Editor::postCamera() {
    // Tests visible afresh, so it must not change between the two calls: hiding the editor in
    // between would leave the camera frozen, and showing it would restore a flag saved from an
    // earlier step.
    if (!visible) return;
    level->camera->freeze = cWasFrozen;
}

void Editor::clearSelection() {
    deselectMeshesAndLights();
    selectedNulls.clear();
}

void Editor::letGo(const void* element) {
    // The selection is searched by address alone, without reading the element; an element that is
    // not selected changes nothing here.
    dropSelected([element](const void* selected) { return selected == element; });
    forgetSoloState(element);
}

// The mesh list and its three sub-object lists are emptied together so that they stay parallel.
void Editor::deselectMeshesAndLights() {
    selectedObjects.clear();
    selectedEdges.clear();
    selectedPolygons.clear();
    selectedVertices.clear();
    selectedLights.clear();
}

// Each kind pairs a type number with the list that fixes the class made: "line" gives a Line3d in
// editorLines. A new kind needs both to match. Only the two listed spellings work, so "PANEL"
// falls through to the empty handle, and callers that use the pointer at once must pass a known
// word.
ObjectAddress Editor::add(String name, String kind) {
    if (kind == "line" || kind == "Line") return made(name, OBJECT_LINE_SPHERE_BOX, editorLines);
    if (kind == "textpanel" || kind == "TextPanel") return made(name, OBJECT_TEXT_PANEL, editorTextpanels);
    if (kind == "panel" || kind == "Panel") return made(name, OBJECT_PANEL, editorPanels);
    if (kind == "line2d" || kind == "Line2d") return made(name, OBJECT_LINE_2D, editorLines2d);
    if (kind == "polygon2d" || kind == "Polygon2d") return made(name, OBJECT_POLYGON_2D, editorPolygons2d);
    return ObjectAddress();
}
