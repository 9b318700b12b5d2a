// Sub-object moves: the translate and scale drags of the selected triangles,
// edges and vertices. None records an undo step.

#include "editorSubObjects.hpp"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "editor.hpp"
#include "editorMeshEdit.hpp"

const Array<int>& selectionEntry(const Array<Array<int>>& lists, size_t k) {
    static const Array<int> none;
    return k < lists.size() ? lists[k] : none;
}

namespace {

// A position as a key: equal positions (0 and -0 alike) hash alike.
struct PositionHash {
    size_t operator()(const FloatVector3d& p) const {
        size_t h = 0;
        for (float c : {p.x, p.y, p.z}) h = h * 1000003u ^ std::hash<float>()(c == 0 ? 0.0f : c);
        return h;
    }
};

// Collects vertex indices once each, in the order first added. The mesh's
// vertices are grouped by position once, so that finding every vertex at a
// position costs what the vertices there are, not a scan of the mesh.
class GatheredSet {
public:
    explicit GatheredSet(const Object& mesh) : taken_(static_cast<size_t>(mesh.verticesInUse()), 0) {
        const int n = mesh.verticesInUse();
        for (int v = 0; v < n; ++v) {
            const FloatVector3d& at = mesh.vertices[v].pos;
            // A position that is not a number equals none, not even its own.
            if (at == at) at_[at].push_back(v);
        }
    }
    void add(int v) {
        if (taken_[v]) return;
        taken_[v] = 1;
        order_.push_back(v);
    }
    // Every vertex of the mesh at one of the positions, in index order.
    template <size_t N>
    void addAt(const FloatVector3d (&positions)[N]) {
        Array<int> found;
        for (size_t k = 0; k < N; ++k) {
            bool again = false;
            for (size_t j = 0; j < k; ++j) again |= positions[j] == positions[k];
            auto group = at_.find(positions[k]);
            if (!again && group != at_.end()) found.insert(found.end(), group->second.begin(), group->second.end());
        }
        if (N > 1) std::sort(found.begin(), found.end());
        for (int v : found) add(v);
    }
    Array<int> take() { return std::move(order_); }

private:
    Array<char> taken_;
    Array<int> order_;
    std::unordered_map<FloatVector3d, Array<int>, PositionHash> at_;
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

// The gathered set of the last edge or triangle selection moved, kept while
// a drag moves it frame after frame: gathering compares every selected corner
// with every vertex of the mesh. Gathering depends on the positions and the
// selection alone, so the set is what a new gathering would make while the
// selection is the same and the positions are those the last move left (the
// set's vertices moved together, so the coincident ones stay coincident),
// unless the move brought one of them to where a vertex outside the set lies.
class GatherCache {
public:
    const Array<int>& gathered(const Object& mesh, bool edges, const Array<int>& items) {
        if (!current(mesh, edges, items)) {
            mesh_ = &mesh;
            edges_ = edges;
            items_ = items;
            set_ = edges ? gatherEdgeVertices(mesh, items) : gatherPolygonVertices(mesh, items);
            const int count = mesh.verticesInUse();
            positions_.resize(static_cast<size_t>(count));
            for (int v = 0; v < count; ++v) positions_[v] = mesh.vertices[v].pos;
            Array<char> inSet(static_cast<size_t>(count), 0);
            for (int v : set_) inSet[v] = 1;
            outside_.clear();
            for (int v = 0; v < count; ++v)
                if (!inSet[v]) outside_.insert(positions_[v]);
        }
        return set_;
    }
    // After the set moved: the positions it left, or, when one of its vertices
    // met a vertex outside, that the next move gathers anew.
    void moved(const Object& mesh) {
        for (int v : set_) {
            positions_[v] = mesh.vertices[v].pos;
            if (outside_.count(positions_[v])) mesh_ = nullptr;
        }
    }

private:
    bool current(const Object& mesh, bool edges, const Array<int>& items) const {
        if (mesh_ != &mesh || edges_ != edges || !(items_ == items) ||
            positions_.size() != static_cast<size_t>(mesh.verticesInUse()))
            return false;
        // Bit for bit: gathering makes the same set of the same bits.
        for (size_t v = 0; v < positions_.size(); ++v)
            if (std::memcmp(&mesh.vertices[v].pos, &positions_[v], sizeof(FloatVector3d)) != 0) return false;
        return true;
    }

    const Object* mesh_ = nullptr;
    bool edges_ = false;
    Array<int> items_, set_;
    Array<FloatVector3d> positions_;  // of every vertex in use, as the set was gathered or last moved
    std::unordered_set<FloatVector3d, PositionHash> outside_;
} gatherCache;

// The gathered set of the selected edges or triangles, moved by change.
template <class Change>
void changeGathered(Object& mesh, bool edges, const Array<int>& items, Change change) {
    changeVertices(mesh, gatherCache.gathered(mesh, edges, items), change);
    gatherCache.moved(mesh);
}

}  // namespace

Array<int> gatherEdgeVertices(const Object& mesh, const Array<int>& edges) {
    GatheredSet gathered(mesh);
    for (int e : edges) {
        if (!edgeInMesh(mesh, e)) continue;
        const int f = edgeEnd(e);
        gathered.add(e);
        gathered.add(f);
        gathered.addAt({mesh.vertices[e].pos});
        gathered.addAt({mesh.vertices[f].pos});
    }
    return gathered.take();
}

Array<int> gatherPolygonVertices(const Object& mesh, const Array<int>& polygons) {
    GatheredSet gathered(mesh);
    for (int p : polygons) {
        if (!triangleInMesh(mesh, p)) continue;
        for (int c = 3 * p; c < 3 * p + 3; ++c) gathered.add(c);
        gathered.addAt({mesh.vertices[3 * p].pos, mesh.vertices[3 * p + 1].pos, mesh.vertices[3 * p + 2].pos});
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
    const FloatVector3d by(x, y, z);
    if (Object* mesh = selectedAt(objectIndex))
        changeGathered(*mesh, true, entryAt(selectedEdges, objectIndex), [&](FloatVector3d& pos) { pos = pos + by; });
}

void Editor::movePolygons(int objectIndex, float x, float y, float z) {
    const FloatVector3d by(x, y, z);
    if (Object* mesh = selectedAt(objectIndex))
        changeGathered(*mesh, false, entryAt(selectedPolygons, objectIndex),
                       [&](FloatVector3d& pos) { pos = pos + by; });
}

void Editor::scalePolygons(int objectIndex, float x, float y, float z) {
    const FloatVector3d factors(x, y, z);
    if (Object* mesh = selectedAt(objectIndex))
        changeGathered(*mesh, false, entryAt(selectedPolygons, objectIndex),
                       [&](FloatVector3d& pos) { pos = pos * factors; });
}
