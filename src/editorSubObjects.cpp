// Sub-object moves: the translate and scale drags of the selected triangles,
// edges and vertices. None records an undo step.

#include "editorSubObjects.hpp"

#include <utility>

#include "editor.hpp"
#include "editorMeshEdit.hpp"

const Array<int>& selectionEntry(const Array<Array<int>>& lists, size_t k) {
    static const Array<int> none;
    return k < lists.size() ? lists[k] : none;
}

namespace {

// Collects vertex indices once each, in the order first added.
class GatheredSet {
public:
    explicit GatheredSet(int vertexCount) : taken_(static_cast<size_t>(vertexCount), 0) {}
    void add(int v) {
        if (taken_[v]) return;
        taken_[v] = 1;
        order_.push_back(v);
    }
    // Every vertex of the mesh at one of the positions, in index order.
    template <size_t N>
    void addAt(const Object& mesh, const FloatVector3d (&positions)[N]) {
        const int n = static_cast<int>(taken_.size());
        for (int m = 0; m < n; ++m)
            for (const FloatVector3d& at : positions)
                if (mesh.vertices[m].pos == at) {
                    add(m);
                    break;
                }
    }
    Array<int> take() { return std::move(order_); }

private:
    Array<char> taken_;
    Array<int> order_;
};

bool vertexInMesh(const Object& mesh, int v) { return v >= 0 && v < mesh.verticesInUse(); }

template <class Change>
void changeVertices(Object& mesh, const Array<int>& vertices, Change change) {
    for (int v : vertices)
        if (vertexInMesh(mesh, v)) change(mesh.setVertexRaw(v).pos);
    markForRebuild(mesh);
    verticesChanged(mesh);
}

// Entry objectIndex of a per-object list; an empty list when the selection
// or the list has no such entry.
const Array<int>& entryAt(const Array<Array<int>>& lists, int objectIndex) {
    static const Array<int> none;
    return objectIndex >= 0 && static_cast<size_t>(objectIndex) < lists.size() ? lists[objectIndex] : none;
}

Object* selectedAt(int objectIndex) {
    return objectIndex >= 0 && static_cast<size_t>(objectIndex) < selectedObjects.size() ? selectedObjects[objectIndex]
                                                                                         : nullptr;
}

}  // namespace

Array<int> gatherEdgeVertices(const Object& mesh, const Array<int>& edges) {
    GatheredSet gathered(mesh.verticesInUse());
    for (int e : edges) {
        if (!edgeInMesh(mesh, e)) continue;
        const int f = edgeEnd(e);
        gathered.add(e);
        gathered.add(f);
        gathered.addAt(mesh, {mesh.vertices[e].pos});
        gathered.addAt(mesh, {mesh.vertices[f].pos});
    }
    return gathered.take();
}

Array<int> gatherPolygonVertices(const Object& mesh, const Array<int>& polygons) {
    GatheredSet gathered(mesh.verticesInUse());
    for (int p : polygons) {
        if (!triangleInMesh(mesh, p)) continue;
        for (int c = 3 * p; c < 3 * p + 3; ++c) gathered.add(c);
        gathered.addAt(mesh, {mesh.vertices[3 * p].pos, mesh.vertices[3 * p + 1].pos, mesh.vertices[3 * p + 2].pos});
    }
    return gathered.take();
}

void translateVertices(Object& mesh, const Array<int>& vertices, FloatVector3d by) {
    changeVertices(mesh, vertices, [&](FloatVector3d& pos) { pos = pos + by; });
}

void scaleVertices(Object& mesh, const Array<int>& vertices, FloatVector3d factors) {
    changeVertices(mesh, vertices, [&](FloatVector3d& pos) { pos = pos * factors; });
}

void Editor::moveVertices(int objectIndex, float x, float y, float z) {
    if (Object* mesh = selectedAt(objectIndex))
        translateVertices(*mesh, entryAt(selectedVertices, objectIndex), FloatVector3d(x, y, z));
}

void Editor::moveEdges(int objectIndex, float x, float y, float z) {
    if (Object* mesh = selectedAt(objectIndex))
        translateVertices(*mesh, gatherEdgeVertices(*mesh, entryAt(selectedEdges, objectIndex)),
                          FloatVector3d(x, y, z));
}

void Editor::movePolygons(int objectIndex, float x, float y, float z) {
    if (Object* mesh = selectedAt(objectIndex))
        translateVertices(*mesh, gatherPolygonVertices(*mesh, entryAt(selectedPolygons, objectIndex)),
                          FloatVector3d(x, y, z));
}

void Editor::scalePolygons(int objectIndex, float x, float y, float z) {
    if (Object* mesh = selectedAt(objectIndex))
        scaleVertices(*mesh, gatherPolygonVertices(*mesh, entryAt(selectedPolygons, objectIndex)),
                      FloatVector3d(x, y, z));
}
