// The sub-object moves of the translate and scale drags on small meshes: what
// a move of triangles, edges or vertices gathers, that a closed mesh stays
// closed, and that every move leaves the mesh due for rebuilding.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "editor.hpp"
#include "editorSubObjects.hpp"
#include "lineLineIntersect.hpp"
#include "mesh_fixtures.hpp"

namespace {

using meshfixture::cube;
using meshfixture::row;

Array<FloatVector3d> positions(const Object& mesh) {
    Array<FloatVector3d> all;
    for (const Vertex& v : mesh.vertices) all.push_back(v.pos);
    return all;
}

// How many vertices moved by exactly `by`; any other change fails.
int movedBy(const Array<FloatVector3d>& before, const Object& after, FloatVector3d by, const std::string& where) {
    int moved = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        const FloatVector3d& now = after.vertices[i].pos;
        if (now == before[i]) continue;
        EXPECT_EQ(now, before[i] + by) << where << ", vertex " << i;
        ++moved;
    }
    return moved;
}

int countAt(const Array<FloatVector3d>& all, const FloatVector3d& at) {
    int n = 0;
    for (const FloatVector3d& p : all) n += p == at;
    return n;
}

// Every display list, the box and the world copy are due again.
void expectMarked(const Object& mesh, const std::string& where) {
    EXPECT_TRUE(mesh.dirty) << where;
    EXPECT_FALSE(mesh.renderListBuilt) << where;
    EXPECT_FALSE(mesh.pickingListBuilt) << where;
    EXPECT_FALSE(mesh.editorFaceListBuilt) << where;
    EXPECT_FALSE(mesh.editorEdgeListBuilt) << where;
    EXPECT_FALSE(mesh.editorVertexListBuilt) << where;
    EXPECT_FALSE(mesh.boxBuilt) << where;
    EXPECT_TRUE(mesh.worldStale) << where;
}

void markBuilt(Object& mesh) {
    mesh.dirty = false;
    mesh.renderListBuilt = mesh.pickingListBuilt = true;
    mesh.editorFaceListBuilt = mesh.editorEdgeListBuilt = mesh.editorVertexListBuilt = true;
    mesh.boxBuilt = true;
    mesh.worldStale = false;
}

TEST(SubObjectGather, TakesEveryVertexAtACornerOnceAndKeepsTheCubeClosed) {
    Object probe;
    cube(probe);
    const Array<FloatVector3d> corners = positions(probe);
    struct Case {
        const char* name;
        bool edges;
        Array<int> list;
        Array<FloatVector3d> at;  // the corner positions that move
    };
    const Case cases[] = {
        {"one triangle", false, {4}, {corners[12], corners[13], corners[14]}},
        // The second triangle of a face shares two corners with the first.
        {"both triangles of a face", false, {0, 1}, {corners[0], corners[1], corners[2], corners[5]}},
        {"a triangle listed twice", false, {3, 3}, {corners[9], corners[10], corners[11]}},
        {"an edge", true, {0}, {corners[0], corners[1]}},
        // Edge 5 closes its triangle: it runs from vertex 5 back to vertex 3,
        // not on to vertex 6.
        {"a closing edge", true, {5}, {corners[5], corners[3]}},
        {"one edge by both its indices", true, {1, 18}, {corners[1], corners[2]}},
        {"outside the mesh", false, {12, -1}, {}},
        {"edges outside the mesh", true, {36, -3}, {}},
    };
    const FloatVector3d by(0.5f, -2, 3);
    for (const Case& c : cases) {
        Object mesh;
        cube(mesh);
        const Array<int> gathered = c.edges ? gatherEdgeVertices(mesh, c.list) : gatherPolygonVertices(mesh, c.list);
        translateVertices(mesh, gathered, by);
        int expected = 0;
        for (const FloatVector3d& at : c.at) expected += countAt(corners, at);
        EXPECT_EQ(static_cast<int>(gathered.size()), expected) << c.name;
        EXPECT_EQ(movedBy(corners, mesh, by, c.name), expected) << c.name;
        // Still eight corners, each shared by the same number of records.
        for (size_t i = 0; i < corners.size(); ++i)
            EXPECT_EQ(countAt(positions(mesh), mesh.vertices[i].pos), countAt(corners, corners[i])) << c.name << i;
    }
}

TEST(SubObjectGather, ListsTheCornersFirstThenTheCoincidentVerticesInIndexOrder) {
    Object mesh;
    cube(mesh);
    // Triangle 1's corners are vertices 3, 4, 5 at the cube's corners 0, 2, 3.
    const Array<int> gathered = gatherPolygonVertices(mesh, {1});
    ASSERT_GE(gathered.size(), 3u);
    EXPECT_EQ(Array<int>(gathered.begin(), gathered.begin() + 3), (Array<int>{3, 4, 5}));
    EXPECT_TRUE(std::is_sorted(gathered.begin() + 3, gathered.end()));
}

TEST(SubObjectGather, AVertexMerelyCloseToACornerStaysBehind) {
    Object mesh;
    row(mesh, 2);
    // Triangle 1's first corner a hair away from triangle 0's second, one
    // exactly on its third.
    mesh.vertices[3].pos = FloatVector3d(std::nextafter(1.0f, 2.0f), 0, 0);
    mesh.vertices[4].pos = FloatVector3d(0, 1, 0);
    const Array<FloatVector3d> before = positions(mesh);
    translateVertices(mesh, gatherPolygonVertices(mesh, {0}), FloatVector3d(0, 0, 1));
    EXPECT_EQ(mesh.vertices[3].pos, before[3]);
    EXPECT_EQ(mesh.vertices[4].pos, FloatVector3d(0, 1, 1));
    EXPECT_EQ(mesh.vertices[5].pos, before[5]);
}

TEST(SubObjectMove, VerticesMoveAsOftenAsListedAndOutsideIndicesArePassedOver) {
    Object mesh;
    row(mesh, 2);
    const Array<FloatVector3d> before = positions(mesh);
    translateVertices(mesh, {1, 4, 4, -1, 6, 100000}, FloatVector3d(1, 0, 0));
    for (int v = 0; v < 6; ++v) {
        const float shift = v == 1 ? 1.0f : v == 4 ? 2.0f : 0.0f;
        EXPECT_EQ(mesh.vertices[v].pos, before[v] + FloatVector3d(shift, 0, 0)) << v;
    }
}

TEST(SubObjectMove, ScalingIsAboutTheMeshOrigin) {
    Object mesh;
    row(mesh, 2);
    // Triangle 1 at x = 2..3: doubled it lies at x = 4..6.
    scaleVertices(mesh, gatherPolygonVertices(mesh, {1}), FloatVector3d(2, 2, 2));
    EXPECT_EQ(mesh.vertices[3].pos, FloatVector3d(4, 0, 0));
    EXPECT_EQ(mesh.vertices[4].pos, FloatVector3d(6, 0, 0));
    EXPECT_EQ(mesh.vertices[5].pos, FloatVector3d(4, 2, 0));
    EXPECT_EQ(mesh.vertices[0].pos, FloatVector3d(0, 0, 0));
}

// The Editor members on entry i of the selection: nothing but the mesh's
// flags changes for the identity, and an index past the selection is left.
TEST(SubObjectMove, EveryMoveMarksTheMeshEvenWhenNothingMoves) {
    Object mesh;
    cube(mesh);
    selectedObjects = {&mesh};
    selectedPolygons = {{0, 5}};
    selectedEdges = {{}};
    selectedVertices = {{}};
    const Array<FloatVector3d> before = positions(mesh);
    struct Case {
        const char* name;
        void (Editor::*move)(int, float, float, float);
        FloatVector3d amount;
    };
    const Case cases[] = {
        {"scale by one", &Editor::scalePolygons, {1, 1, 1}},
        {"move triangles by nothing", &Editor::movePolygons, {0, 0, 0}},
        {"no edges selected", &Editor::moveEdges, {1, 1, 1}},
        {"no vertices selected", &Editor::moveVertices, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        markBuilt(mesh);
        (editor.*c.move)(0, c.amount.x, c.amount.y, c.amount.z);
        EXPECT_EQ(positions(mesh), before) << c.name;
        expectMarked(mesh, c.name);
        markBuilt(mesh);
        (editor.*c.move)(1, 5, 5, 5);
        EXPECT_EQ(positions(mesh), before) << c.name;
        EXPECT_FALSE(mesh.dirty) << c.name;
    }
    selectedVertices = {{2, 2}};
    editor.moveVertices(0, 0, 1, 0);
    EXPECT_EQ(mesh.vertices[2].pos, before[2] + FloatVector3d(0, 2, 0));
    editor.clearSelection();
}

// Move after move of one selection, as a drag makes them: each gathers what a
// gathering of the positions as they are then takes, a vertex that a move
// brought under a corner, or an edit put there, included.
TEST(SubObjectMove, RepeatedMovesGatherFromThePositionsAsTheyAre) {
    Object mesh;
    row(mesh, 2);
    selectedObjects = {&mesh};
    selectedPolygons = {{0}};
    selectedEdges = {{}};
    selectedVertices = {{}};
    editor.movePolygons(0, 1, 0, 0);  // corner 1 now lies on vertex 3, at (2, 0, 0)
    EXPECT_EQ(mesh.vertices[3].pos, FloatVector3d(2, 0, 0));
    editor.movePolygons(0, 0, 0, 1);
    EXPECT_EQ(mesh.vertices[1].pos, FloatVector3d(2, 0, 1));
    EXPECT_EQ(mesh.vertices[3].pos, FloatVector3d(2, 0, 1)) << "met by a move";
    mesh.vertices[5].pos = mesh.vertices[0].pos;
    editor.scalePolygons(0, 1, 1, 2);
    EXPECT_EQ(mesh.vertices[5].pos, mesh.vertices[0].pos) << "put there by an edit";
    EXPECT_EQ(mesh.vertices[0].pos, FloatVector3d(1, 0, 2));
    EXPECT_EQ(mesh.vertices[4].pos, FloatVector3d(3, 0, 0)) << "never met";
    editor.clearSelection();
}

TEST(LineLineIntersect, ClosestPointsOrNoAnswer) {
    struct Case {
        const char* name;
        FloatVector3d p1, p2, p3, p4;
        int result;
        double mua, mub;
    };
    const FloatVector3d o(0, 0, 0);
    const Case cases[] = {
        // The x axis from -1 to 1 against a line along y at x = 0.5, z = 1.
        {"skew", {-1, 0, 0}, {1, 0, 0}, {0.5f, -2, 1}, {0.5f, 2, 1}, 1, 0.75, 0.5},
        {"crossing at the second segment's start", {0, 0, -1}, {0, 0, 1}, o, {4, 0, 0}, 1, 0.5, 0},
        {"beyond both segments", {0, 0, 1}, {0, 0, 2}, {2, 0, 0}, {3, 0, 0}, 1, -1, -2},
        {"parallel", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 1, 0}, 0, 0, 0},
        {"the same line", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 0, 0, 0},
        {"second segment under 1e-5", {0, -50, 0}, {0, 50, 0}, {0, 0, 1}, {0.000009f, 0.000009f, 1}, 0, 0, 0},
        {"first segment under 1e-5", {0, 0, 0}, {0, 0, 0.000009f}, {-1, 0, 0}, {1, 0, 0}, 0, 0, 0},
        // Over 1e-5 along one axis counts, the denominator allowing.
        {"second segment 2e-5 long", {0, -500, 0}, {0, 500, 0}, {0, 0, 1}, {0.00002f, 0, 1}, 1, 0.5, 0},
        {"short against a short line", {0, -1, 0}, {0, 1, 0}, {0, 0, 1}, {0.00002f, 0, 1}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const FloatVector3d untouched(7, 7, 7);
        FloatVector3d pa = untouched, pb = untouched;
        double mua = 7, mub = 7;
        ASSERT_EQ(lineLineIntersect(c.p1, c.p2, c.p3, c.p4, &pa, &pb, &mua, &mub), c.result) << c.name;
        if (c.result == 0) {
            EXPECT_EQ(pa, untouched) << c.name;
            EXPECT_EQ(pb, untouched) << c.name;
            EXPECT_EQ(mua, 7) << c.name;
            EXPECT_EQ(mub, 7) << c.name;
            continue;
        }
        EXPECT_NEAR(mua, c.mua, 1e-6) << c.name;
        EXPECT_NEAR(mub, c.mub, 1e-6) << c.name;
        const FloatVector3d wantA = c.p1 + (c.p2 - c.p1) * static_cast<float>(c.mua);
        const FloatVector3d wantB = c.p3 + (c.p4 - c.p3) * static_cast<float>(c.mub);
        for (const auto& pair : {std::make_pair(pa, wantA), std::make_pair(pb, wantB)}) {
            EXPECT_NEAR(pair.first.x, pair.second.x, 1e-5) << c.name;
            EXPECT_NEAR(pair.first.y, pair.second.y, 1e-5) << c.name;
            EXPECT_NEAR(pair.first.z, pair.second.z, 1e-5) << c.name;
        }
    }
}

}  // namespace
