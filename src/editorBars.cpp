// The button bars on every shown frame: laid out from the window size, lit
// under the pointer with the hover text beside it, the active tool's button
// tinted, and a press that began on a button (or on another element of the
// editor's own) remembered so that it does not also pick in the 3D view. The
// hover flags are the overlay picking's of the frame before.

#include "editorButtons.hpp"

#include <algorithm>
#include <iterator>

#include "conf.hpp"
#include "mouseMac.hpp"
#include "panel.hpp"
#include "textpanel.hpp"

namespace {

const Color hoverFace(0.6f, 0.6f, 0.6f, 1);
const Color restFace(0.4f, 0.4f, 0.4f, 1);
const Color activeFace(0.2f, 0.2f, 0.9f, 1);
const Color activeIcon(0.8f, 0.8f, 1, 1);
const Color plainIcon(1, 1, 1, 1);

// A hovered button lights its face and shows its hover text in the tooltip;
// true when it was hovered.
bool hover(int bar, const ObjectAddress& border, Panel* face) {
    if (!face->mouseover) return false;
    face->color = hoverFace;
    setShown(tooltipBkg, true);
    setShown(tooltipText, true);
    if (const char* text = buttonHoverText(bar, panelAt(border)->name)) textAt(tooltipText)->setText(text);
    return true;
}

void layOutLeftBar(float height) {
    const BarArrays left = barArrays(0);
    bool gapSeen = false, anchored = false;
    for (size_t i = 0; i < left.borders->size(); ++i) {
        Panel* face = panelAt((*left.faces)[i]);
        if (face == nullptr) {
            gapSeen = true;
            continue;
        }
        Panel* border = panelAt((*left.borders)[i]);
        Panel* icon = panelAt((*left.icons)[i]);
        // Below the gap the window buttons stack upwards from the bottom edge.
        if (anchored) {
            const float below = panelAt((*left.faces)[i - 1])->pos.y;
            border->pos.y = icon->pos.y = below + 52;
            face->pos.y = below + 50;
        } else if (gapSeen) {
            border->pos.y = icon->pos.y = 50 - height;
            face->pos.y = 48 - height;
            anchored = true;
        }
        if (hover(0, (*left.borders)[i], face)) continue;
        const char* tool = buttonTool(0, border->name);
        const bool active = tool != nullptr && editor.toolActive(tool, "main");
        face->color = active ? activeFace : restFace;
        icon->color = active ? activeIcon : plainIcon;
    }
}

// The right, bottom and top bars: an optional layout per entry, then hover
// or rest.
template <class LayOut>
void otherBar(int bar, LayOut layOut) {
    const BarArrays arrays = barArrays(bar);
    for (size_t i = 0; i < arrays.borders->size(); ++i) {
        Panel* face = panelAt((*arrays.faces)[i]);
        layOut(panelAt((*arrays.borders)[i]), face, panelAt((*arrays.icons)[i]));
        if (!hover(bar, (*arrays.borders)[i], face)) face->color = restFace;
    }
}

// Beside the pointer: right of it in the window's left half, left of it in
// the right half, lifted when the pointer is near the bottom edge.
void placeTooltip(float width, float height) {
    Panel* box = panelAt(tooltipBkg);
    TextPanel* text = textAt(tooltipText);
    if (!box->visible) return;
    const float mx = mouse.pos.x, my = mouse.pos.y;
    const float tw = text->scale.x, th = text->scale.y;
    box->scale = FloatVector2d(tw + 10, th + 10);
    if (mx > width * 0.5f) {
        box->pos.x = text->pos.x = mx - 40 - tw;
    } else {
        box->pos.x = mx + 30;
        text->pos.x = mx + 35;
    }
    const float lift = my < 75 - height ? 60.0f : 0.0f;
    box->pos.y = my - 30 + lift;
    text->pos.y = my - 32 + lift;
}

// A shown element of the editor's own under the pointer, which the overlay's
// picking marked (the topmost one only): a button, the left bar, a window's
// field, the help text, a label, the feed. A press there is the element's,
// not the 3D view's. The right, top and bottom bars' backgrounds let the
// press through to the view.
bool ownElementHovered() {
    const Panel* throughs[] = {panelAt(editorRightBkg), panelAt(editorTopBkg), panelAt(editorBottomBkg)};
    for (const Panel* panel : editorPanels)
        if (panel->visible && panel->mouseover &&
            std::find(std::begin(throughs), std::end(throughs), panel) == std::end(throughs))
            return true;
    for (const TextPanel* text : editorTextpanels)
        if (text->visible && text->mouseover) return true;
    return false;
}

}  // namespace

void Editor::updateButtonBars() {
    setShown(tooltipBkg, false);
    setShown(tooltipText, false);
    const float width = static_cast<float>(conf->currentWidth);
    const float height = static_cast<float>(conf->currentHeight);

    layOutLeftBar(height);
    panelAt(editorRightBkg)->pos.x = width - 50;
    panelAt(editorTopBkg)->scale.x = width - 100;
    panelAt(editorBottomBkg)->scale.x = width - 100;
    panelAt(editorBottomBkg)->pos.y = 50 - height;
    otherBar(1, [width](Panel* border, Panel* face, Panel* icon) {
        face->pos.x = icon->pos.x = width - 48;
        border->pos.x = width - 50;
    });
    otherBar(3, [height](Panel* border, Panel* face, Panel* icon) {
        face->pos.y = icon->pos.y = 48 - height;
        border->pos.y = 50 - height;
    });
    otherBar(2, [](Panel*, Panel*, Panel*) {});
    placeTooltip(width, height);

    // A press on one of the editor's own elements picks nothing until its
    // release.
    if (mouse.lUp) editorButtonDownHack = false;
    if (mouse.lDown && ownElementHovered()) editorButtonDownHack = true;
}
