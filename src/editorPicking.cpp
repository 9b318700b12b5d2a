// Picking of meshes and lights by the select-objects tool, and the pick line
// every picker of the editor shares. A click acts once, on the frame of the
// left press; a click on empty space leaves the selection as it was.

#include "editorPicking.hpp"

#include <algorithm>
#include <limits>

#include "HelperLibMath.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "editor.hpp"
#include "keyboardMac.hpp"
#include "level.hpp"
#include "light.hpp"
#include "mouseMac.hpp"
#include "objects.hpp"

namespace {

// Every sub-object list has exactly one entry per selected object: entries
// missing are added empty, spare ones past the selection dropped.
void keepEntriesParallel() {
    for (Array<Array<int>>* entries : {&selectedPolygons, &selectedEdges, &selectedVertices})
        entries->resize(selectedObjects.size());
}

template <class T>
long indexIn(const Array<T*>& list, T* item) {
    const auto found = std::find(list.begin(), list.end(), item);
    return found == list.end() ? -1 : static_cast<long>(found - list.begin());
}

void appendMesh(Object* mesh) {
    selectedObjects.push_back(mesh);
    for (Array<Array<int>>* entries : {&selectedPolygons, &selectedEdges, &selectedVertices})
        entries->push_back(Array<int>());
}

void removeMeshAt(long index) {
    selectedObjects.erase(selectedObjects.begin() + index);
    for (Array<Array<int>>* entries : {&selectedPolygons, &selectedEdges, &selectedVertices})
        entries->erase(entries->begin() + index);
}

// Shift adds unless present; ctrl toggles; neither replaces the selected
// meshes and lights with the item.
template <class T, class Add, class RemoveAt>
void applyClickRule(Array<T*>& list, T* item, bool shift, bool ctrl, Add add, RemoveAt removeAt) {
    const long index = indexIn(list, item);
    if (shift) {
        if (index < 0) add(item);
    } else if (ctrl) {
        if (index >= 0)
            removeAt(index);
        else
            add(item);
    } else {
        editor.deselectMeshesAndLights();
        add(item);
    }
}

}  // namespace

FloatVector2d editorPickPoint() {
    return FloatVector2d(mouse.pos.x, static_cast<float>(conf->currentHeight) + mouse.pos.y);
}

PickLine editorWorldLine(const CameraView& seen) {
    const FloatVector2d at = editorPickPoint();
    return unprojectLine(at.x, at.y, seen.view, seen);
}

PickLine editorMeshLine(const CameraView& seen, const Object& mesh) {
    const FloatVector2d at = editorPickPoint();
    return localLine(at.x, at.y, seen, placement(mesh));
}

// The discriminant of the line against a sphere of radius sqrt(2) around the
// light: b^2 > 4ac. The direction's length does not matter.
bool lineNearLight(const PickLine& line, const Light& light) {
    const FloatVector3d d = line.direction();
    const FloatVector3d w = line.near - light.pos;
    const float a = math.dotProduct(d, d);
    const float b = 2 * math.dotProduct(w, d);
    const float c = math.dotProduct(w, w) - 2;
    return b * b > 4 * a * c;
}

PickedThing pickObjectOrLight() {
    PickedThing picked;
    if (!level || !level->camera) return picked;
    Camera& camera = *level->camera;
    const CameraView seen = cameraView(camera);
    const PickLine world = editorWorldLine(seen);
    const FloatVector3d direction = world.unitDirection();

    Array<Object*> candidates;
    for (Object* mesh : level->objects)
        if (mesh->visible && mesh->worldBox.intersect(world.near, direction)) candidates.push_back(mesh);
    const FloatVector3d eye(static_cast<float>(camera.pos.x), static_cast<float>(camera.pos.y),
                            static_cast<float>(camera.pos.z));
    const FloatVector2d at = editorPickPoint();
    // Every hit counts, behind the camera too, at its distance from the camera.
    const PickedMesh hit =
        nearestMeshHit(candidates, at.x, at.y, seen, eye, -1.0f, std::numeric_limits<float>::infinity());
    picked.mesh = hit.mesh;

    // A light near the line wins when it lies ahead and nearer to the camera
    // than the mesh the line hits (a light inside a cube is not picked through
    // its walls); of several, the nearest.
    float nearest = hit.mesh ? hit.distance : std::numeric_limits<float>::infinity();
    for (Light* light : level->lights) {
        if (!light->shown || !lineNearLight(world, *light)) continue;
        if (!(math.dotProduct(light->pos - world.near, direction) > 0)) continue;
        const float distance = math.magnitude(light->pos - eye);
        if (distance < nearest) {
            nearest = distance;
            picked.mesh = nullptr;
            picked.light = light;
        }
    }
    return picked;
}

void selectPicked(const PickedThing& picked, bool shift, bool ctrl) {
    if (picked.mesh) {
        keepEntriesParallel();
        applyClickRule(selectedObjects, picked.mesh, shift, ctrl, appendMesh, removeMeshAt);
    } else if (picked.light) {
        applyClickRule(
            selectedLights, picked.light, shift, ctrl, [](Light* light) { selectedLights.push_back(light); },
            [](long index) { selectedLights.erase(selectedLights.begin() + index); });
    }
}

void Editor::doEditorPickingObjects() {
    if (!mouse.lDown || !level || (level->objects.empty() && level->lights.empty())) return;
    selectPicked(pickObjectOrLight(), keyboard.shift, keyboard.ctrl);
}
