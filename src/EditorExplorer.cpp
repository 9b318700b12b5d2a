/*
 * Lists the level's scene graph as text lines, walking the tree depth first and reusing one panel
 * per line index from frame to frame. drawExplorer lets the window's state decide between hiding
 * the lines and starting the walk at the root. drawExplorerNode then fills a line, handles a click
 * on it and calls itself for the children. The walk's position is kept in explorerX and explorerY,
 * which all levels of the recursion share.
 */
#include "EditorExplorer.hpp"

#include "gl.hpp"

#include "SceneGraph.hpp"
#include "Text.hpp"
#include "editor.hpp"
#include "editorElements.hpp"
#include "instance.hpp"
#include "level.hpp"
#include "light.hpp"
#include "line.hpp"
#include "mouseMac.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "panel.hpp"
#include "textpanel.hpp"

ObjectAddress explorerFade;
Array<ObjectAddress> explorerPanels;
float explorerX = 300, explorerY = windowTop;
bool doDrawExplorer = false;

namespace {

const Color lineWhite(1, 1, 1, 1);
const Color lineGrey(0.5f, 0.5f, 0.5f, 1);
const Color lineRed(1, 0, 0, 1);

template <class Thing>
bool listed(const Array<Thing*>& list, const Thing* thing) {
    for (const Thing* entry : list)
        if (entry == thing) return true;
    return false;
}

// A click on a line makes its thing the only selected one; a mesh gets its
// (empty) sub-object entries with it.
template <class Thing>
void selectOnly(Array<Thing*>& list, Thing* thing) {
    editor.clearSelection();
    list.push_back(thing);
}

void selectOnlyMesh(Object* mesh) {
    selectOnly(selectedObjects, mesh);
    // The three lists run beside selectedObjects, one entry per mesh, so they are padded to its
    // length; code that indexes them by mesh would otherwise run past their end.
    for (Array<Array<int>>* perObject : {&selectedPolygons, &selectedEdges, &selectedVertices})
        while (perObject->size() < selectedObjects.size()) perObject->push_back(Array<int>());
}

// The caption and colour of the line of a thing the explorer selects; true
// when the line was clicked this frame.
template <class Thing>
bool describe(const Thing* thing, bool shown, const Array<Thing*>& selection, const TextPanel& line, String& caption,
              Color& color) {
    // A thing that is shown and not selected keeps the colour the caller passed in. The colour is
    // settled before the caller acts on the click, so a newly selected line turns red on the next
    // frame.
    caption = thing->name;
    if (!shown) color = lineGrey;
    if (listed(selection, thing)) color = lineRed;  // red wins over grey
    return line.mouseover && mouse.lUp;
}

}  // namespace

void Editor::initExplorer() { explorerFade = windowFade("explorer"); }

void Editor::drawExplorer() {
    if (!stepSideWindow("explorer", doDrawExplorer, {explorerFade})) {
        for (const ObjectAddress& line : explorerPanels) setShown(line, false);
        return;
    }
    // Frames without a level (the editor's own tests) have no tree to list.
    if (!level) return;
    glDisable(GL_SCISSOR_TEST);
    glColor4f(1, 1, 1, 1);
    // Each line only moves y down, so it starts from the top again every frame. X needs no reset,
    // because each node takes back the indent it added.
    explorerY = windowTop;
    drawExplorerNode(level->sceneGraph.root, 0);
}

int Editor::drawExplorerNode(SceneGraphNode& node, int index) {
    // Indices rise by one from 0 in the order of the walk, so at most one panel is missing here
    // and a single push is enough.
    if (static_cast<size_t>(index) >= explorerPanels.size()) {
        ObjectAddress made = add(String("explorerPanel") + index, "textpanel");
        textAt(made)->percent = false;
        textAt(made)->pos.z = 91;
        explorerPanels.push_back(made);
    }
    TextPanel* line = textAt(explorerPanels[static_cast<size_t>(index)]);
    String caption;
    Color color = lineWhite;
    line->visible = true;

    const ObjectAddress& thing = node.address;
    // The root is known by its missing parent, and its address is not looked at.
    if (node.parent == nullptr) {
        caption = "Scene Root";
    } else if (thing.type == OBJECT_MESH) {
        Object* mesh = static_cast<Object*>(thing.pointer);
        if (describe(mesh, mesh->visible, selectedObjects, *line, caption, color)) selectOnlyMesh(mesh);
    } else if (thing.type == OBJECT_LIGHT) {
        Light* light = static_cast<Light*>(thing.pointer);
        if (describe(light, light->shown, selectedLights, *line, caption, color)) selectOnly(selectedLights, light);
    } else if (thing.type == OBJECT_NULL) {
        NullObject* null = static_cast<NullObject*>(thing.pointer);
        if (describe(null, null->visible, selectedNulls, *line, caption, color)) selectOnly(selectedNulls, null);
    } else if (thing.type == OBJECT_PANEL) {
        caption = static_cast<Panel*>(thing.pointer)->name;
    } else if (thing.type == OBJECT_LINE_SPHERE_BOX) {
        caption = static_cast<Line3d*>(thing.pointer)->name;
    } else if (thing.type == OBJECT_INSTANCE) {
        caption = static_cast<Instance*>(thing.pointer)->name;
    }
    // The panel may have stood for another node last frame, so colour, text and position are all
    // set anew. A node of a type not handled above gets an empty caption.
    line->color = color;
    line->setText(caption);
    line->pos.x = explorerX;
    line->pos.y = explorerY;

    explorerX += 20;
    explorerY -= static_cast<float>(text.leading(-1) + 2);
    int last = index;
    // Each child starts one past the last index its elder sibling's subtree used. A root at 0
    // whose first child has two children gives them 1, 2 and 3; that call returns 3, and the
    // root's second child gets 4.
    for (size_t i = 0; i < node.children.size(); ++i) last = drawExplorerNode(*node.children[i], last + 1);
    explorerX -= 20;
    return last;
}
