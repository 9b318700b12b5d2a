// The editor's geometry edits on small meshes: deleting triangles, extruding
// triangles and edges, flipping, and bridging loops of a triangle selection.
// Indices outside the mesh are passed over, and after every edit the first
// vertex begins the run and the last ends it.

#include <gtest/gtest.h>

#include <string>

#include "editorBridge.hpp"
#include "editorMeshEdit.hpp"
#include "mesh_fixtures.hpp"

namespace {

using meshfixture::cube;
using meshfixture::row;

// Every field but the run marker.
void expectSameRecord(const Vertex& a, const Vertex& b, const std::string& where) {
    EXPECT_EQ(a.pos, b.pos) << where;
    EXPECT_EQ(a.normal, b.normal) << where;
    EXPECT_EQ(a.uv, b.uv) << where;
    EXPECT_EQ(a.layerUv[0], b.layerUv[0]) << where;
    EXPECT_EQ(a.weights, b.weights) << where;
}

// One run: 3 on the first vertex, 1 on the last, 0 between.
void expectOneRun(const Object& mesh, const std::string& where) {
    const int n = mesh.getVertexCount();
    ASSERT_EQ(static_cast<size_t>(n), mesh.vertices.size()) << where;
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(mesh.vertices[i].marker, i == 0 ? 3 : i == n - 1 ? 1 : 0) << where << ", vertex " << i;
}

// The original triangle of each triangle left (the row fixture's uv.x).
Array<int> triangleNames(const Object& mesh) {
    Array<int> names;
    for (int v = 0; v + 2 < mesh.getVertexCount(); v += 3) names.push_back(static_cast<int>(mesh.vertices[v].uv.x));
    return names;
}

TEST(MeshEditDelete, RemovesTheListedTrianglesAsTheyWereBeforeTheCall) {
    struct Case {
        const char* name;
        int triangles;
        Array<int> list;
        Array<int> left;
    };
    const Case cases[] = {
        // The second entry names triangle 5 of before: it becomes 4 after the first removal.
        {"two", 8, {2, 5}, {0, 1, 3, 4, 6, 7}},
        {"descending", 8, {5, 2}, {0, 1, 3, 4, 6, 7}},
        {"last", 3, {2}, {0, 1}},
        {"first", 3, {0}, {1, 2}},
        {"only", 1, {0}, {}},
        {"outside the mesh", 3, {3, -1, 100000000}, {0, 1, 2}},
        {"listed twice", 3, {1, 1}, {0, 2}},
    };
    for (const Case& c : cases) {
        Object mesh;
        row(mesh, c.triangles);
        Array<int> list = c.list;
        deletePolygons(mesh, list);
        EXPECT_EQ(triangleNames(mesh), c.left) << c.name;
        EXPECT_EQ(mesh.getVertexCount(), static_cast<int>(c.left.size()) * 3) << c.name;
        EXPECT_TRUE(list.empty()) << c.name;
        expectOneRun(mesh, c.name);
    }
}

TEST(MeshEditExtrude, FindsThePartnerAtTheOldPositionExactly) {
    Object mesh;
    const float moved = 1.0f + (-0.0001f);
    for (const FloatVector3d& at :
         {FloatVector3d(1, 2, 3), FloatVector3d(moved, 2, 3), FloatVector3d(1 - 0.00005f, 2, 3),
          FloatVector3d(moved, 2, 3.5f), FloatVector3d(1e9f, 0, 0), FloatVector3d(1e9f, 0, 0)}) {
        Vertex v;
        v.pos = at;
        mesh.addVertex(v);
    }
    mesh.setVertexCount(6);
    struct Case {
        int vertex, found;
    };
    // 1e9 - 0.0001 is 1e9 in single precision: the other vertex there, never itself.
    const Case cases[] = {{0, 1}, {1, -1}, {2, -1}, {4, 5}, {5, 4}, {-1, -1}, {6, -1}};
    for (const Case& c : cases) EXPECT_EQ(findAVertexEpsilon(mesh, c.vertex), c.found) << c.vertex;
}

TEST(MeshEditExtrude, AppendsAWallOfSixCopiesPerBoundaryEdge) {
    struct Case {
        const char* name;
        Array<int> list;
        int appended;
    };
    const Case cases[] = {
        {"one triangle", {4}, 18},
        // The shared diagonal is no boundary edge.
        {"two of one face", {0, 1}, 24},
        {"none", {}, 0},
        {"outside the mesh", {12, -1}, 0},
    };
    for (const Case& c : cases) {
        Object mesh;
        cube(mesh);
        EXPECT_EQ(extrudePolygons(mesh, c.list), c.appended) << c.name;
        EXPECT_EQ(mesh.getVertexCount(), 36 + c.appended) << c.name;
        expectOneRun(mesh, c.name);
    }
}

TEST(MeshEditExtrude, CopiesTheNudgedEdgeAndItsPartnersInWallOrder) {
    Object mesh;
    cube(mesh);
    Object before;
    cube(before);
    extrudePolygons(mesh, {0});
    for (int c = 0; c < 3; ++c) EXPECT_EQ(mesh.vertices[c].pos.x, before.vertices[c].pos.x + 0.0001f) << c;
    // The first boundary edge is (a, b) = (0, 1); its partners lie where a and b were.
    const int a = 0, b = 1;
    const int oa = findAVertexEpsilon(mesh, a), ob = findAVertexEpsilon(mesh, b);
    ASSERT_GE(oa, 3);
    ASSERT_GE(ob, 3);
    EXPECT_EQ(mesh.vertices[oa].pos, before.vertices[a].pos);
    EXPECT_EQ(mesh.vertices[ob].pos, before.vertices[b].pos);
    const int order[6] = {b, a, ob, a, oa, ob};
    for (int i = 0; i < 6; ++i) expectSameRecord(mesh.vertices[36 + i], mesh.vertices[order[i]], std::to_string(i));
}

TEST(MeshEditExtrude, AnOpenBorderGetsNoWall) {
    Object mesh;
    row(mesh, 2);
    EXPECT_EQ(extrudePolygons(mesh, {1}), 0);
    EXPECT_EQ(mesh.getVertexCount(), 6);
    expectOneRun(mesh, "open border");
}

TEST(MeshEditExtrude, EdgesBecomeTwoTrianglesAndTheNewEdgeIsSelected) {
    Object mesh;
    row(mesh, 2);
    const FloatVector3d p0 = mesh.vertices[0].pos, q0 = mesh.vertices[1].pos;
    // Edge 5 closes triangle 1: it runs from vertex 5 to vertex 3.
    const FloatVector3d p5 = mesh.vertices[5].pos, q5 = mesh.vertices[3].pos;
    Array<int> edges = {0, 5, 6, -3};
    extrudeEdges(mesh, edges);
    ASSERT_EQ(mesh.getVertexCount(), 18);
    EXPECT_EQ(edges, (Array<int>{10, 16}));
    struct Wall {
        int first;
        FloatVector3d p, q;
    };
    for (const Wall& wall : {Wall{6, p0, q0}, Wall{12, p5, q5}}) {
        const FloatVector3d pMoved = wall.p + 0.0001f, qMoved = wall.q + 0.0001f;
        const FloatVector3d expected[6] = {wall.p, pMoved, wall.q, wall.q, pMoved, qMoved};
        for (int i = 0; i < 6; ++i) {
            const Vertex& v = mesh.vertices[wall.first + i];
            EXPECT_EQ(v.pos, expected[i]) << wall.first + i;
            EXPECT_EQ(v.normal, FloatVector3d()) << wall.first + i;
            EXPECT_EQ(v.uv, FloatVector2d()) << wall.first + i;
        }
    }
    EXPECT_EQ(edgeEnd(edges[0]), 11);
    expectOneRun(mesh, "edges");
}

TEST(MeshEditFlip, ReversesTheWindingAndTwiceRestoresTheMesh) {
    Object mesh;
    cube(mesh);
    Object before;
    cube(before);
    // The first and the last triangle: their run markers stay in place.
    flipPolygons(mesh, {0, 11, 12});
    Vertex third = before.vertices[2];
    third.normal = -third.normal;
    expectSameRecord(mesh.vertices[0], third, "flipped corner");
    EXPECT_EQ(mesh.vertices[1].normal, -before.vertices[1].normal);
    expectOneRun(mesh, "flipped once");
    flipPolygons(mesh, {0, 11, 12});
    for (int i = 0; i < 36; ++i) expectSameRecord(mesh.vertices[i], before.vertices[i], std::to_string(i));
    expectOneRun(mesh, "flipped twice");
}

TEST(MeshEditFlip, MarksEveryDisplayListEvenWithoutATriangle) {
    Object mesh;
    cube(mesh);
    mesh.dirty = false;
    mesh.renderListBuilt = mesh.pickingListBuilt = mesh.editorFaceListBuilt = true;
    flipPolygons(mesh, {});
    EXPECT_TRUE(mesh.dirty);
    EXPECT_FALSE(mesh.renderListBuilt);
    EXPECT_FALSE(mesh.pickingListBuilt);
    EXPECT_FALSE(mesh.editorFaceListBuilt);
}

TEST(MeshEditBridge, ChainsBoundaryEdgesIntoLoopsByVertexIndex) {
    Object mesh;
    cube(mesh);
    struct Case {
        const char* name;
        Array<int> list;
        Array<Array<int>> loops;
    };
    const Case cases[] = {
        {"a whole triangle", {2}, {{8, 6, 7, 8}}},
        // Triangles 0 and 1 share the diagonal: 0's last edge, 1's first.
        {"shared edge", {0, 1}, {{0, 1, 2}, {4, 5, 3}}},
        {"two apart", {0, 2}, {{2, 0, 1, 2}, {8, 6, 7, 8}}},
    };
    for (const Case& c : cases) EXPECT_EQ(chainLoops(buildSelectionBoundary(mesh, c.list).edges), c.loops) << c.name;
}

TEST(MeshEditBridge, JoinsPairsOfEqualLoopsWithCopiedCorners) {
    struct Case {
        const char* name;
        int triangles;  // of the row fixture, all selected
        bool bridged;
        int appended;
    };
    const Case cases[] = {
        {"one triangle", 1, false, 0},
        {"two triangles", 2, true, 24},
        {"four loops, two pairs", 4, true, 48},
        // The odd loop stays open.
        {"three loops, one pair", 3, true, 24},
    };
    for (const Case& c : cases) {
        Object mesh;
        row(mesh, c.triangles);
        Array<int> list;
        for (int p = 0; p < c.triangles; ++p) list.push_back(p);
        const int n = mesh.getVertexCount();
        EXPECT_EQ(bridgeSelection(mesh, list), c.bridged) << c.name;
        EXPECT_EQ(mesh.getVertexCount(), n + c.appended) << c.name;
        expectOneRun(mesh, c.name);
    }
}

TEST(MeshEditBridge, TheBridgeOfTwoTrianglesIsTheirLoopsQuadByQuad) {
    Object mesh;
    row(mesh, 2);
    const Array<Array<int>> loops = chainLoops(buildSelectionBoundary(mesh, {0, 1}).edges);
    ASSERT_EQ(loops, (Array<Array<int>>{{2, 0, 1, 2}, {5, 3, 4, 5}}));
    Array<int> bridge;
    EXPECT_GT(calculateBestBridge(mesh, loops, &bridge, 0, 1), 0.0f);
    EXPECT_EQ(bridge, (Array<int>{0, 5, 3, 3, 2, 0, 1, 3, 4, 4, 0, 1, 2, 4, 5, 5, 1, 2, 2, 5, 5, 5, 2, 2}));
    bridgeSelection(mesh, {0, 1});
    for (size_t i = 0; i < bridge.size(); ++i)
        expectSameRecord(mesh.vertices[6 + i], mesh.vertices[bridge[i]], std::to_string(i));
}

TEST(MeshEditBridge, LoopsOfUnequalLengthAreNotJoined) {
    Object mesh;
    cube(mesh);
    // Loops of 3, 3 and 4 entries: the two of three are joined, the other stays open.
    EXPECT_TRUE(bridgeSelection(mesh, {0, 1, 2}));
    EXPECT_EQ(mesh.getVertexCount(), 36 + 18);
    // A shorter second loop is never read past its end.
    const Array<Array<int>> loops = {{0, 1, 2, 0}, {3, 4, 5}};
    Array<int> bridge;
    EXPECT_EQ(calculateBestBridge(mesh, loops, &bridge, 0, 1), 0.0f);
    EXPECT_TRUE(bridge.empty());
}

}  // namespace
