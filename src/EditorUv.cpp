/*
 * Lays a mesh's texture coordinates out over a frame shaped like its diffuse texture and lets the
 * mouse drag them. initUv makes the panels and must run before drawUv, which is meant for every
 * frame: it settles who has the input, sizes the frame, places the squares and outlines, then
 * applies the drag. The squares and outlines live in uvWindow, are made when first needed and are
 * hidden rather than deleted. A drag holds a kept copy of the vertices from press to release, and
 * that copy becomes one undo step.
 */
#include "EditorUv.hpp"

#include "Polygon2d.hpp"
#include "editor.hpp"
#include "editorElements.hpp"
#include "editorKept.hpp"
#include "level.hpp"
#include "material.hpp"
#include "mouseMac.hpp"
#include "objects.hpp"
#include "panel.hpp"
#include "texture_image.hpp"

UvWindow uvWindow;

namespace {

const char* const uvHelp = "Uv Tool\n\nmouse-l : Translate X\nmouse-m : Translate Y\nmouse-r : Translate Z";

// The cast is unchecked, so it suits just the addresses that uvPolygon made.
Polygon2d* polygonAt(const ObjectAddress& address) { return static_cast<Polygon2d*>(address.pointer); }

// The size of the mesh's diffuse texture; false when it has none.
bool diffuseSize(const Object& mesh, int& width, int& height) {
    // A mesh may have no material and a material no diffuse texture, so both indices are tested
    // before use. Sizes of zero count as no texture too, which keeps uvFrame from dividing by
    // zero.
    if (mesh.material < 0 || static_cast<size_t>(mesh.material) >= level->materials.size()) return false;
    const int slot = level->materials[mesh.material]->textureSlots[SLOT_DIFFUSE];
    if (slot < 0 || static_cast<size_t>(slot) >= level->textures.size()) return false;
    width = level->textures[slot].width;
    height = level->textures[slot].height;
    return width > 0 && height > 0;
}

ObjectAddress uvSquare(int index) {
    ObjectAddress made = hiddenPanel((String("uvEdges") + index).c_str(), 0, 0, 93, Color(0, 0, 1, 1), 10, 10, false);
    panelAt(made)->keepAspectRatio = false;
    return made;
}

ObjectAddress uvPolygon(int index) {
    ObjectAddress made = Editor::add(String("uvPolygons") + index, "polygon2d");
    Polygon2d* polygon = polygonAt(made);
    polygon->visible = true;
    polygon->colour = Color(0, 0, 1, 1);
    polygon->pointSize = 10;
    return made;
}

void hideUvWindow() {
    setShown(uvWindow.fade, false);
    setShown(uvWindow.texturePanel, false);
    for (const ObjectAddress& square : uvWindow.points) setShown(square, false);
    for (const ObjectAddress& polygon : uvWindow.polygons) polygonAt(polygon)->visible = false;
}

}  // namespace

// The side that is longer against the reference gets 0.75 and the other shrinks in proportion. For
// 1024 x 512, sx is 0.64 and sy about 0.427, so the scale is 0.75 by 0.5 and the position 0.125,
// -0.25: half of what is left over on each axis, with y negative because it runs downwards here.
UvFrame uvFrame(int width, int height) {
    const float sx = static_cast<float>(width) / 1600.0f, sy = static_cast<float>(height) / 1200.0f;
    UvFrame frame;
    frame.scale = sx > sy ? FloatVector2d(0.75f, 0.75f / sx * sy) : FloatVector2d(0.75f / sy * sx, 0.75f);
    frame.pos = FloatVector2d((1 - frame.scale.x) * 0.5f, (1 - frame.scale.y) * -0.5f);
    return frame;
}

void dragUvs(Object& mesh, const Array<int>& triangles, FloatVector2d change, FloatVector2d frameSize, bool left,
             bool middle, bool right) {
    const bool moveU = left || right, moveV = left || middle;
    // Written as a negated test so that a size that is not a number is turned away along with
    // zero, before the divisions below.
    if ((!moveU && !moveV) || !(frameSize.x > 0) || !(frameSize.y > 0)) return;
    // Moving 30 pixels over a frame 600 pixels wide changes u by 0.05.
    const float du = change.x / frameSize.x, dv = change.y / frameSize.y;
    const int count = mesh.verticesInUse();
    for (int triangle : triangles)
        for (int corner = 0; corner < 3; ++corner) {
            // Triangle t owns the vertices 3t to 3t + 2. In a mesh of 6 vertices triangle 1 covers
            // 3 to 5, while triangle 2 starts at 6 and is skipped.
            const long index = 3L * triangle + corner;
            if (triangle < 0 || index >= count) continue;
            // This writes into the mesh in place; drawUv calls rebuildUVs once after all triangles
            // have moved.
            Vertex& v = mesh.setVertexRaw(static_cast<int>(index));
            if (moveU) v.uv.x += du;
            if (moveV) v.uv.y -= dv;
        }
}

void Editor::initUv() {
    uvWindow.fade = windowFade("uv");
    uvWindow.texturePanel = hiddenPanel("texturePanel", 0, 0, 91, Color(1, 1, 1, 0.5f), 0.75f, 0.75f, true);
    Panel* frame = panelAt(uvWindow.texturePanel);
    // Its scale already has the texture's proportions in the 4:3 area it is
    // laid out in: kept to the proportions of the scale's two numbers, a
    // square texture's frame grew taller than the window.
    frame->keepAspectRatio = false;
    frame->center = true;
    frame->smartCenter = 4.0f / 3.0f;
}

void Editor::drawUv() {
    // Read before stepSideWindow, which can change the active window; the comparison below finds
    // the one frame in which the input arrives.
    const bool hadInput = activeGui == "uv";
    stepSideWindow("uv", uvWindow.visible, {uvWindow.fade, uvWindow.texturePanel});
    if (!hadInput && activeGui == "uv") {
        uvWindow.helpBefore = toolCommandsStart;
        toolCommandsStart = uvHelp;
        // Its one tool is ready, as its help says: the mouse drags at once.
        forceActive("translate", "uv");
    }
    // The window's help goes with its input, whichever way that went.
    if (activeGui != "uv" && toolCommandsStart == uvHelp) toolCommandsStart = uvWindow.helpBefore;
    // Selecting nothing or a second object closes the window, and the early return below then
    // protects the access to selectedObjects[0].
    if (selectedObjects.size() != 1) uvWindow.visible = false;
    if (!uvWindow.visible) {
        hideUvWindow();
        // No release will hand these vertices to the history any more, so they are given up here,
        // and -1 lets the next press start afresh.
        if (uvWindow.dragStart >= 0) dropKept(uvWindow.dragStart);
        uvWindow.dragStart = -1;
        return;
    }
    Object& mesh = *selectedObjects[0];

    Panel* frame = panelAt(uvWindow.texturePanel);
    int width = 0, height = 0;
    // Without a usable diffuse texture the frame keeps the scale and position it had.
    if (diffuseSize(mesh, width, height)) {
        const UvFrame placed = uvFrame(width, height);
        frame->scale = placed.scale;
        frame->pos.x = placed.pos.x;
        frame->pos.y = placed.pos.y;
    }

    // Where the frame was drawn last, in overlay pixels.
    const float left = frame->screenPos.x, top = frame->screenPos.y;
    const float w = frame->screenSize.x, h = frame->screenSize.y;
    for (int i = 0, n = mesh.verticesInUse(); i < n; ++i) {
        // The loop counts up from 0, so a new square lands at index i and its name carries the
        // same number.
        if (static_cast<size_t>(i) >= uvWindow.points.size()) uvWindow.points.pushBack(uvSquare(i));
        Panel* square = panelAt(uvWindow.points[i]);
        const FloatVector2d uv = mesh.getVertexRaw(i).uv;
        // The 5 is half of the square's 10 pixels and centres it on the point: with left 100, w
        // 600 and u 0.5 it starts at 395, around 400. Overlay y grows upwards while v runs down,
        // hence the subtraction below.
        square->pos.x = left + uv.x * w - 5;
        square->pos.y = top - uv.y * h + 5;
        square->visible = true;
    }

    for (size_t k = 0; k < selectedObjects.size(); ++k) {
        if (k >= uvWindow.polygons.size()) uvWindow.polygons.pushBack(uvPolygon(static_cast<int>(k)));
        Polygon2d* polygon = polygonAt(uvWindow.polygons[k]);
        polygon->visible = true;
        polygon->position = frame->pos;
        polygon->scale = FloatVector3d(frame->scale.x, frame->scale.y, 1);
        polygon->addPointVertexList(&selectedObjects[k]->Vertices());
    }

    activateTool("translate", "uv");
    if (toolActive("translate", "uv")) {
        // A drag of the uvs is one undo step, from its press to its release.
        if ((mouse.lDown || mouse.mDown || mouse.rDown) && uvWindow.dragStart < 0)
            uvWindow.dragStart = keepVertices(mesh);
        // The vertices were kept just above, before the first movement, so undoing goes back to
        // the state at the press. Entry 0 belongs to selectedObjects[0], the mesh shown.
        if (!selectedPolygons.empty())
            dragUvs(mesh, selectedPolygons[0], mouse.change, frame->screenSize, mouse.left(), mouse.middle(),
                    mouse.right());
        mesh.rebuildUVs();
        if ((mouse.lUp || mouse.mUp || mouse.rUp) && uvWindow.dragStart >= 0) {
            // The history takes over the kept vertices, even when it records nothing, so dragStart
            // is reset without dropping them here.
            editor.undoHistory.add(verticesEdit(uvWindow.dragStart, mesh));
            uvWindow.dragStart = -1;
        }
    }
}
