// The select-objects tool's marquee: a right press starts the rectangle at
// the pointer, it stretches to the pointer while the button is held, and the
// right release hides it (whatever the tool by then) and selects what lies
// inside: the visible meshes whose world box's centre and the visible lights
// whose position show inside the rectangle through the level camera, seen
// as the picking sees it. They replace the selection, or join it with
// shift held; a rectangle with nothing inside leaves the selection as it
// was, as a click on empty space does.

#include "editor.hpp"

#include "gl.hpp"

#include <algorithm>

#include "camera.hpp"
#include "conf.hpp"
#include "keyboardMac.hpp"
#include "level.hpp"
#include "light.hpp"
#include "mouseMac.hpp"
#include "mousePicking.hpp"
#include "objects.hpp"
#include "panel.hpp"

namespace {

// Where a world point shows in overlay pixels; false for a point behind the
// camera or beyond its far plane.
bool project(const CameraView& seen, const FloatVector3d& point, FloatVector2d& at) {
    GLdouble x, y, z;
    if (gluProject(point.x, point.y, point.z, seen.view, seen.projection, seen.viewport, &x, &y, &z) != GL_TRUE)
        return false;
    if (z < 0 || z > 1) return false;
    at = FloatVector2d(static_cast<float>(x), static_cast<float>(y) - static_cast<float>(conf->currentHeight));
    return true;
}

struct Rectangle {
    float left, right, bottom, top;
    bool holds(const FloatVector2d& p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
};

// The rectangle the panel spans: from its position, scale.x to the right and
// scale.y downwards (either may be negative).
Rectangle spanned(const Panel& box) {
    const float x2 = box.pos.x + box.scale.x, y2 = box.pos.y - box.scale.y;
    return {std::min(box.pos.x, x2), std::max(box.pos.x, x2), std::min(box.pos.y, y2), std::max(box.pos.y, y2)};
}

template <class T>
void addOnce(Array<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

void selectInside(const Rectangle& area) {
    if (level == nullptr || level->camera == nullptr) return;
    const CameraView seen = cameraView(*level->camera);
    FloatVector2d at;
    Array<Object*> meshes;
    Array<Light*> lights;
    for (Object* mesh : level->objects) {
        const Box3d& box = mesh->worldBox;
        const FloatVector3d centre((box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2, (box.minZ + box.maxZ) / 2);
        if (mesh->visible && project(seen, centre, at) && area.holds(at)) meshes.push_back(mesh);
    }
    for (Light* light : level->lights)
        if (light->shown && project(seen, light->pos, at) && area.holds(at)) lights.push_back(light);
    if (meshes.empty() && lights.empty()) return;

    if (!keyboard.shift) editor.deselectMeshesAndLights();
    for (Object* mesh : meshes) addOnce(selectedObjects, mesh);
    for (Light* light : lights) addOnce(selectedLights, light);
    // Every selected mesh has its (empty) sub-object entries.
    for (Array<Array<int>>* entries : {&selectedPolygons, &selectedEdges, &selectedVertices})
        while (entries->size() < selectedObjects.size()) entries->push_back(Array<int>());
}

}  // namespace

void Editor::updateMarquee() {
    Panel* box = panelAt(marqueeBkg);
    if (mouse.rUp) {
        if (marqueeActive) selectInside(spanned(*box));
        marqueeActive = false;
        box->visible = false;
        return;
    }
    if (mouse.rDown && toolActive("selectobjects", "main")) {
        marqueeActive = true;
        box->pos.x = mouse.pos.x;
        box->pos.y = mouse.pos.y;
        box->visible = true;
    }
    if (marqueeActive) box->scale = FloatVector2d(mouse.pos.x - box->pos.x, box->pos.y - mouse.pos.y);
}
