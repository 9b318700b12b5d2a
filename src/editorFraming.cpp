// Framing: the editor's camera backs away from the mean of what is framed,
// along its own viewing direction, by the length of the box that holds it.
// A whole mesh counts with its pivot and its box, a light with its position,
// a sub-object with its corners in world space (the mesh's own transform,
// not its parents').

#include "HelperLibMath.hpp"
#include "camera.hpp"
#include "editor.hpp"
#include "editorMeshEdit.hpp"
#include "editorSubObjects.hpp"
#include "level.hpp"
#include "light.hpp"
#include "objects.hpp"

namespace {

// What one framing call gathers: the sum and count of its points and the
// box that grows by them.
struct Framing {
    FloatVector3d sum;
    float count = 0;
    Box3d box;

    void addPivot(const FloatVector3d& pivot, const Box3d& extent) {
        sum += pivot;
        box += extent;
        count += 1.0f;
    }
    void addLight(const Light* light) {
        Box3d point;
        point.minX = point.maxX = light->pos.x;
        point.minY = point.maxY = light->pos.y;
        point.minZ = point.maxZ = light->pos.z;
        addPivot(light->pos, point);
    }
    // Vertex i of the mesh as a world point; indices the mesh does not have
    // are passed over.
    void addCorner(Object* mesh, const VertexTransform& place, int i) {
        if (i < 0 || i >= mesh->verticesInUse()) return;
        const FloatVector3d p = place.point(mesh->getVertexRaw(i).pos);
        sum += p;
        box += FloatVector4d(p.x, p.y, p.z, 1);
        count += 1.0f;
    }

    // Puts the current camera and the orbit on the result. Nothing gathered
    // leaves both as they are.
    void finish() const {
        if (count == 0) return;
        const FloatVector3d centre(sum.x / count, sum.y / count, sum.z / count);
        Camera* camera = level->camera;
        const FloatVector3d rot(static_cast<float>(camera->rot.x), static_cast<float>(camera->rot.y),
                                static_cast<float>(camera->rot.z));
        const FloatVector3d direction = math.degreesToNormal(rot);
        const float distance = FloatVector3d(box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ).magnitude();
        camera->pos = DoubleVector3d(centre + (-direction) * distance);
        editor.orbitCenter = centre;
        editor.orbitDistance = distance;
    }
};

}  // namespace

void Editor::centerAll() {
    if (level->nonstaticObjects.empty() && level->lights.empty()) return;
    Framing framing;
    for (Object* mesh : level->nonstaticObjects)
        if (mesh->visible) framing.addPivot(mesh->pos, mesh->worldBox);
    for (const Light* light : level->lights) framing.addLight(light);
    framing.finish();
}

void Editor::centerSelected() {
    if (selectedObjects.empty() && selectedLights.empty()) return;
    Framing framing;
    for (size_t k = 0; k < selectedObjects.size(); ++k) {
        Object* mesh = selectedObjects[k];
        const VertexTransform place(mesh->pos, mesh->rot, mesh->scale);
        if (const Array<int>& triangles = selectionEntry(selectedPolygons, k); !triangles.empty()) {
            for (int p : triangles)
                for (int corner = 0; corner < 3; ++corner) framing.addCorner(mesh, place, 3 * p + corner);
        } else if (const Array<int>& edges = selectionEntry(selectedEdges, k); !edges.empty()) {
            for (int e : edges) {
                framing.addCorner(mesh, place, e);
                framing.addCorner(mesh, place, edgeEnd(e));
            }
        } else if (const Array<int>& vertices = selectionEntry(selectedVertices, k); !vertices.empty()) {
            for (int v : vertices) framing.addCorner(mesh, place, v);
        } else {
            // A mesh just edited frames with its new extent.
            if (!mesh->boxBuilt) mesh->update();
            framing.addPivot(mesh->pos, mesh->worldBox);
        }
    }
    for (const Light* light : selectedLights) framing.addLight(light);
    framing.finish();
}
