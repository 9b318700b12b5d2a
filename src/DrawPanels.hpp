#pragma once

// The 2D overlay pass: everything of the current level that lives in screen
// space (image and text panels, thumbnail grids, video panels, 2D particle
// systems, 2D lines and circles), then the editor's panels, lines and
// polygons over it. Before it draws it finds the panel under the pointer,
// marks it moused over, and on a left press or release calls its C callback
// and, for a level panel, its Lua handler obj[name].onMouseLUp or
// onMouseLDown (both, in the order they came, for a press and a release
// between the same two frames).
//
// The overlay frame is W x H, the window's size in pixels: x from 0 at the
// left edge to W, y from 0 at the top edge down to -H, z from -100 to 100
// with a larger z nearer; in the head-mounted frame it is shown in the
// window-shaped middle of each eye's picture (overlayViewport). The pointer
// is compared with each panel's box as its previous draw recorded it,
// without conversion.

#include "Containers.hpp"
#include "framePass.hpp"
#include "sort.hpp"
#include "textureUnits.hpp"

class Panel;
class TextPanel;

// picking false draws without the picking step (the loading screen's
// overlay: the mouse is not read while a load runs, so the press or release
// of the frame that started it would call its handler once more, and again
// from that load's screen).
void drawPanels(bool picking = true);
// The picking step of drawPanels.
void panelPicker();

// The order drawPanels draws two panel lists in, merged by pos.z, nearest
// last: indices below first.size() name first's panels, the others second's
// panel at the index minus first.size(). Equal depths come in the order the
// engine's sort gives them.
template <class A, class B>
Array<int> depthOrder(const Array<A*>& first, const Array<B*>& second) {
    Array<SortItem> records;
    records.reserve(first.size() + second.size());
    for (size_t i = 0; i < first.size(); ++i) records.push_back({static_cast<float>(i), first[i]->pos.z});
    for (size_t i = 0; i < second.size(); ++i)
        records.push_back({static_cast<float>(first.size() + i), second[i]->pos.z});
    return sort.sort(records, true);
}

// 2D drawing in window pixels, which the cursor, the letterbox bars and the
// developer overlay share: the viewport is where the overlay is shown
// (overlayViewport); texture and model-view matrices are the identity; x runs
// from 0 at the left edge to width, y from 0 at the top edge down to -height,
// z from -100 to 100.
void windowPixelProjection(float width, float height);
// Blending by source alpha; depth test, lighting, face culling, GPU programs,
// fog, texture-coordinate generation on unit 0, cube-map texturing on units
// 0 to 3 and 2D texturing on units 0 to 5 off; unit 0 active; a white ambient
// light.
void flatDrawingState();
