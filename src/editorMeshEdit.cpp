// The editor's mesh edits: deleting the selection, extruding triangles and
// edges, and flipping triangles, as functions of one mesh and its selected
// indices.

#include "editorMeshEdit.hpp"

#include <algorithm>
#include <vector>

namespace {

// The nudge of extrusions, in single precision.
const float nudge = 0.0001f;

int positionIndex(const Array<FloatVector3d>& positions, const FloatVector3d& p) {
    for (size_t i = 0; i < positions.size(); ++i)
        if (positions[i] == p) return static_cast<int>(i);
    return -1;
}

}  // namespace

void verticesChanged(Object& mesh) {
    mesh.boxBuilt = false;
    mesh.worldStale = true;
}

bool triangleInMesh(const Object& mesh, int p) {
    return p >= 0 && static_cast<long long>(p) * 3 + 2 < mesh.verticesInUse();
}

int edgeEnd(int e) { return e % 3 == 2 ? e - 2 : e + 1; }

bool edgeInMesh(const Object& mesh, int e) { return e >= 0 && triangleInMesh(mesh, e / 3); }

void markForRebuild(Object& mesh) {
    mesh.dirty = true;
    mesh.renderListBuilt = false;
    mesh.pickingListBuilt = false;
    mesh.editorFaceListBuilt = false;
    mesh.editorEdgeListBuilt = false;
    mesh.editorVertexListBuilt = false;
}

void keepRunEnds(Object& mesh) {
    const int n = mesh.verticesInUse();
    if (n == 0) return;
    int& first = mesh.vertices[0].marker;
    if (first != 3 && first != 4) first = 3;
    int& last = mesh.vertices[n - 1].marker;
    if (last != 1 && last != 2) last = 1;
}

void appendVertices(Object& mesh, const Array<Vertex>& records) {
    if (records.empty()) return;
    const int n = mesh.verticesInUse();
    mesh.vertices.resize(static_cast<size_t>(n));
    if (n > 0) mesh.vertices[n - 1].marker = 0;
    mesh.reserveVertices(n + static_cast<int>(records.size()));
    for (const Vertex& record : records) {
        mesh.addVertex(record);
        mesh.vertices.back().marker = 0;
    }
    mesh.vertices.back().marker = 1;
    mesh.setVertexCount(static_cast<int>(mesh.vertices.size()));
    keepRunEnds(mesh);
    verticesChanged(mesh);
}

int findAVertexEpsilon(const Object& mesh, int vertex) {
    const int n = mesh.verticesInUse();
    if (vertex < 0 || vertex >= n) return -1;
    const FloatVector3d p = mesh.vertices[vertex].pos;
    const float x = p.x + (-nudge);
    for (int i = 0; i < n; ++i) {
        const FloatVector3d& q = mesh.vertices[i].pos;
        if (i != vertex && q.x == x && q.y == p.y && q.z == p.z) return i;
    }
    return -1;
}

SelectionBoundary buildSelectionBoundary(const Object& mesh, const Array<int>& polygons) {
    SelectionBoundary boundary;
    Array<int> triangles;  // the listed triangles of the mesh, in list order
    for (int p : polygons)
        if (triangleInMesh(mesh, p)) triangles.push_back(p);
    for (int p : triangles)
        for (int c = 3 * p; c < 3 * p + 3; ++c) {
            const FloatVector3d& at = mesh.vertices[c].pos;
            int found = positionIndex(boundary.positions, at);
            if (found < 0) {
                found = static_cast<int>(boundary.positions.size());
                boundary.positions.push_back(at);
                boundary.users.emplace_back();
            }
            boundary.users[found].push_back(p);
            boundary.cornerVertices.push_back(c);
            boundary.cornerPositions.push_back(found);
        }
    // Triangle t of the list has its corners at entries 3t to 3t + 2; the
    // first listing of a triangle stands for its later ones, which meet the
    // same positions.
    for (size_t t = 0; t < triangles.size(); ++t) {
        const int p = triangles[t];
        for (int corner = 0; corner < 3; ++corner) {
            const int a = 3 * p + corner, b = 3 * p + (corner + 1) % 3;
            const Array<int>& aUsers = boundary.users[boundary.cornerPositions[3 * t + corner]];
            const Array<int>& bUsers = boundary.users[boundary.cornerPositions[3 * t + (corner + 1) % 3]];
            int shared = 0;
            for (int user : aUsers)
                if (std::find(bUsers.begin(), bUsers.end(), user) != bUsers.end()) ++shared;
            if (shared < 2) boundary.edges.emplace_back(a, b);
        }
    }
    return boundary;
}

int extrudePolygons(Object& mesh, const Array<int>& polygons) {
    for (int p : polygons)
        if (triangleInMesh(mesh, p))
            for (int c = 3 * p; c < 3 * p + 3; ++c) mesh.vertices[c].pos.x += nudge;
    const SelectionBoundary boundary = buildSelectionBoundary(mesh, polygons);
    // Every partner is found before anything is appended. An edge without
    // both (an open border, or an x that the nudge does not give back
    // exactly) gets no wall.
    Array<Vertex> walls;
    for (const std::pair<int, int>& edge : boundary.edges) {
        const int a = edge.first, b = edge.second;
        const int oa = findAVertexEpsilon(mesh, a), ob = findAVertexEpsilon(mesh, b);
        if (oa < 0 || ob < 0) continue;
        for (int source : {b, a, ob, a, oa, ob}) walls.push_back(mesh.vertices[source]);
    }
    appendVertices(mesh, walls);
    return static_cast<int>(walls.size());
}

void extrudeEdges(Object& mesh, Array<int>& edges) {
    const int n = mesh.verticesInUse();
    Array<Vertex> added;
    Array<int> extruded;
    for (int e : edges) {
        if (!edgeInMesh(mesh, e)) continue;
        const FloatVector3d p = mesh.vertices[e].pos, q = mesh.vertices[edgeEnd(e)].pos;
        const FloatVector3d pMoved = p + nudge, qMoved = q + nudge;
        for (const FloatVector3d& at : {p, pMoved, q, q, pMoved, qMoved}) {
            Vertex v;
            v.pos = at;
            added.push_back(v);
        }
        // The fifth and sixth vertices added for it: P' to Q'.
        extruded.push_back(n + static_cast<int>(added.size()) - 2);
    }
    appendVertices(mesh, added);
    edges = extruded;
}

void flipPolygons(Object& mesh, const Array<int>& polygons) {
    for (int p : polygons) {
        if (!triangleInMesh(mesh, p)) continue;
        for (int c = 3 * p; c < 3 * p + 3; ++c) mesh.vertices[c].normal = -mesh.vertices[c].normal;
        // The run markers stay where they are: they belong to the places in
        // the list, not to the corners.
        Vertex& first = mesh.vertices[3 * p];
        Vertex& third = mesh.vertices[3 * p + 2];
        std::swap(first, third);
        std::swap(first.marker, third.marker);
    }
    markForRebuild(mesh);
    verticesChanged(mesh);
}

void deletePolygons(Object& mesh, Array<int>& polygons) {
    // One pass over the vertices: each listed triangle goes once, the others
    // and any vertices past the last whole triangle keep their order.
    const int n = mesh.verticesInUse();
    std::vector<bool> gone(static_cast<size_t>(n / 3));
    bool any = false;
    for (int p : polygons) {
        if (!triangleInMesh(mesh, p)) continue;
        gone[static_cast<size_t>(p)] = true;
        any = true;
    }
    if (any) {
        int kept = 0;
        for (int m = 0; m < n; ++m)
            if (static_cast<size_t>(m / 3) >= gone.size() || !gone[static_cast<size_t>(m / 3)])
                mesh.vertices[kept++] = mesh.vertices[m];
        mesh.vertices.resize(static_cast<size_t>(kept));
        mesh.setVertexCount(kept);
        keepRunEnds(mesh);
    }
    polygons.clear();
    verticesChanged(mesh);
}
