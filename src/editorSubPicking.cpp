// Picking of sub-objects: the left button paints triangles, edges or vertices
// onto the selected meshes every frame it is held. A plain press starts a
// new selection on its first frame (only when something is picked), shift
// adds, ctrl neither adds nor removes. A picked edge or vertex brings along
// every edge or vertex of its mesh at the same positions.

#include "editorSubPicking.hpp"

#include <algorithm>
#include <limits>

#include "HelperLibMath.hpp"
#include "camera.hpp"
#include "editor.hpp"
#include "editorMeshEdit.hpp"
#include "editorPicking.hpp"
#include "keyboardMac.hpp"
#include "level.hpp"
#include "lineLineIntersect.hpp"
#include "mouseMac.hpp"
#include "objects.hpp"

namespace {

// Entry i exists (an empty one appended where missing).
void lengthen(Array<Array<int>>& lists, size_t i) {
    // The list only grows here, so entries already filled for other meshes keep their contents.
    if (lists.size() <= i) lists.resize(i + 1);
}

// The shift, ctrl and plain rules for one picked item of mesh i, adding
// through addGroup.
template <class AddGroup>
void applyPick(Array<Array<int>>& lists, size_t i, int item, AddGroup addGroup) {
    // Ctrl alone leaves the selection as it is; with shift held as well, shift wins and the item
    // is added.
    if (!keyboard.shift && keyboard.ctrl) return;
    // Empties the entries of every mesh but keeps the outer length, so lists[i] below still
    // exists. Callers must have lengthened the list to i first.
    if (!keyboard.shift && mouse.lDown)
        for (Array<int>& entry : lists) entry.clear();
    if (!lists[i].contains(item)) addGroup();
}

// Must hold before forEachVisibleSelected, which dereferences the level and its camera unchecked.
bool levelHasMeshes() { return level && level->camera && !level->objects.empty(); }

// Each visible selected mesh i with the pick line in its local space.
template <class Visit>
void forEachVisibleSelected(Visit visit) {
    const CameraView seen = cameraView(*level->camera);
    for (size_t i = 0; i < selectedObjects.size(); ++i) {
        const Object& mesh = *selectedObjects[i];
        if (mesh.visible) visit(i, mesh, editorMeshLine(seen, mesh));
    }
}

}  // namespace

bool edgeUnderLine(const FloatVector3d& near, const FloatVector3d& far, const FloatVector3d& start,
                   const FloatVector3d& end, double* along) {
    FloatVector3d pa, pb;
    double mua = 0, mub = 0;
    if (!lineLineIntersect(near, far, start, end, &pa, &pb, &mua, &mub)) return false;
    // Written as a negated conjunction so that a distance or parameter that is not a number is
    // rejected too.
    if (!(math.magnitude(pa - pb) < 0.1f && mua > 0 && mua < 1 && mub > 0 && mub < 1)) return false;
    *along = mua;
    return true;
}

bool vertexNearLine(const FloatVector3d& near, const FloatVector3d& far, const FloatVector3d& at) {
    const FloatVector3d d = far - near;
    const FloatVector3d w = near - at;
    // Points near + t * d at squared distance 0.1 from the vertex solve a quadratic in t; a
    // positive discriminant means the line passes closer than that. With near (0,0,0), far
    // (0,0,10) and a vertex at (0.3,0,5), b * b is 10000 against 4 * 100 * 24.99 = 9996, a hit; at
    // x = 0.4 the right side is 10024, a miss. If near equals far, both sides are 0 and nothing
    // hits.
    const float b = 2 * math.dotProduct(w, d);
    return b * b > 4 * math.dotProduct(d, d) * (math.dotProduct(w, w) - 0.1f);
}

void addCoincidentEdges(const Object& mesh, Array<int>& entry, int edge) {
    if (!edgeInMesh(mesh, edge)) return;
    const FloatVector3d a = mesh.vertices[edge].pos, b = mesh.vertices[edgeEnd(edge)].pos;
    // An edge is named by the vertex it starts at, so whole triangles have as many edges as
    // corners; 8 vertices in use give 6 edges, and the loose 2 are left out.
    const int edges = mesh.verticesInUse() / 3 * 3;
    for (int e = 0; e < edges; ++e) {
        const FloatVector3d& s = mesh.vertices[e].pos;
        const FloatVector3d& t = mesh.vertices[edgeEnd(e)].pos;
        // Triangles sharing an edge usually run along it in opposite directions, hence both
        // orders. The given edge matches itself and is added by this same test.
        if (((s == a && t == b) || (s == b && t == a)) && !entry.contains(e)) entry.push_back(e);
    }
}

void addCoincidentVertices(const Object& mesh, Array<int>& entry, int vertex) {
    const int n = mesh.verticesInUse();
    if (vertex < 0 || vertex >= n) return;
    const FloatVector3d at = mesh.vertices[vertex].pos;
    for (int m = 0; m < n; ++m)
        if (mesh.vertices[m].pos == at && !entry.contains(m)) entry.push_back(m);
}

void Editor::addAllEdges(int object, int edge) {
    // The index is checked against the selection, not the list, which may be shorter and is
    // lengthened before it is indexed.
    if (object < 0 || static_cast<size_t>(object) >= selectedObjects.size()) return;
    lengthen(selectedEdges, static_cast<size_t>(object));
    addCoincidentEdges(*selectedObjects[object], selectedEdges[object], edge);
}

void Editor::addAllVertices(int object, int vertex) {
    if (object < 0 || static_cast<size_t>(object) >= selectedObjects.size()) return;
    lengthen(selectedVertices, static_cast<size_t>(object));
    addCoincidentVertices(*selectedObjects[object], selectedVertices[object], vertex);
}

// Takes at most one triangle a frame, the nearest hit over all the selected meshes, whereas the
// edge and vertex tools test each visible mesh separately.
void Editor::doEditorPickingPolygons() {
    if (!mouse.l || selectedObjects.empty() || !level || !level->camera) return;
    Camera& camera = *level->camera;
    const CameraView seen = cameraView(camera);
    const FloatVector3d eye(static_cast<float>(camera.pos.x), static_cast<float>(camera.pos.y),
                            static_cast<float>(camera.pos.z));
    const FloatVector2d at = editorPickPoint();
    // Hidden selected meshes too, and hits at any distance.
    const PickedMesh picked =
        nearestMeshHit(selectedObjects, at.x, at.y, seen, eye, -std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::infinity());
    if (!picked.mesh) return;
    // Turns the hit mesh back into its selection index; a mesh selected twice resolves to its
    // first entry.
    const size_t i = static_cast<size_t>(std::find(selectedObjects.begin(), selectedObjects.end(), picked.mesh) -
                                         selectedObjects.begin());
    for (Array<Array<int>>* lists : {&selectedPolygons, &selectedEdges, &selectedVertices}) lengthen(*lists, i);
    applyPick(selectedPolygons, i, picked.triangle, [&] { selectedPolygons[i].push_back(picked.triangle); });
}

void Editor::doEditorPickingEdges() {
    if (!mouse.l || !levelHasMeshes()) return;
    forEachVisibleSelected([this](size_t i, const Object& mesh, const PickLine& line) {
        int best = -1;
        double bestAlong = 0;
        const int edges = mesh.verticesInUse() / 3 * 3;
        for (int e = 0; e < edges; ++e) {
            double along = 0;
            // Keeps the hit closest to the near point, the smallest along; on a tie the lower edge
            // index stays.
            if (edgeUnderLine(line.near, line.far, mesh.vertices[e].pos, mesh.vertices[edgeEnd(e)].pos, &along) &&
                (best < 0 || along < bestAlong)) {
                best = e;
                bestAlong = along;
            }
        }
        // Leaves only this mesh's visit. As applyPick is not reached, a press that hits no edge
        // clears nothing.
        if (best < 0) return;
        lengthen(selectedEdges, i);
        applyPick(selectedEdges, i, best, [&] { addAllEdges(static_cast<int>(i), best); });
    });
}

void Editor::doEditorPickingVertices() {
    if (!mouse.l || !levelHasMeshes()) return;
    forEachVisibleSelected([this](size_t i, const Object& mesh, const PickLine& line) {
        const int n = mesh.verticesInUse();
        for (int v = 0; v < n; ++v) {
            // No nearest vertex is chosen: each one within reach of the line is picked, whatever
            // its depth.
            if (!vertexNearLine(line.near, line.far, mesh.vertices[v].pos)) continue;
            lengthen(selectedVertices, i);
            applyPick(selectedVertices, i, v, [&] { addAllVertices(static_cast<int>(i), v); });
        }
    });
}
