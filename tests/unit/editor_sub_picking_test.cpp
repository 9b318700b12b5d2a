// The tests sub-object picking makes in a mesh's local space (an edge under
// the pick line, a vertex near it, the coincident groups a pick widens to)
// and the rotate tool's angle snapping.

#include <gtest/gtest.h>

#include "editorDrag.hpp"
#include "editorSubPicking.hpp"
#include "mesh_fixtures.hpp"

namespace {

// The pick line straight down the z axis through (x, y), from z = 5 to -5.
struct Down {
    float x, y;
    float from = 5, to = -5;
};

TEST(SubObjectPickTests, AnEdgeCountsStrictlyInsideTheSegmentAndTheEdgeWithin0_1) {
    struct Case {
        const char* name;
        Down line;
        FloatVector3d start, end;
        bool hit;
        double along;
    };
    const FloatVector3d o(0, 0, 0), x1(1, 0, 0);
    const Case cases[] = {
        {"the middle", {0.5f, 0}, o, x1, true, 0.5},
        {"0.099 beside", {0.5f, 0.099f}, o, x1, true, 0.5},
        {"0.101 beside", {0.5f, 0.101f}, o, x1, false, 0},
        {"over the start", {0, 0}, o, x1, false, 0},
        {"over the end", {1, 0}, o, x1, false, 0},
        {"past the end", {1.2f, 0}, o, x1, false, 0},
        {"beyond the far point", {0.5f, 0, 5, 1}, o, x1, false, 0},
        {"at the far point", {0.5f, 0, 5, 0}, o, x1, false, 0},
        {"before the near point", {0.5f, 0, -1, -5}, o, x1, false, 0},
        {"nearer the eye", {0.5f, 0, 5, -15}, o, x1, true, 0.25},
        {"shorter than 0.1 on every axis", {0.025f, 0.025f}, o, {0.05f, 0.05f, 0.05f}, true, 0.5 - 0.025 / 10},
        {"shorter than 1e-5 on every axis", {0, 0}, {-0.000004f, 0, 0}, {0.000004f, 0, 0}, false, 0},
        {"along the line", {0, 0}, o, {0, 0, 1}, false, 0},
    };
    for (const Case& c : cases) {
        double along = -1;
        const bool hit = edgeUnderLine(FloatVector3d(c.line.x, c.line.y, c.line.from),
                                       FloatVector3d(c.line.x, c.line.y, c.line.to), c.start, c.end, &along);
        EXPECT_EQ(hit, c.hit) << c.name;
        if (hit) {
            EXPECT_NEAR(along, c.along, 1e-6) << c.name;
        }
    }
}

TEST(SubObjectPickTests, AVertexCountsWithinTheRootOf0_1OfTheWholeLine) {
    struct Case {
        FloatVector3d at;
        bool hit;
    };
    const Case cases[] = {
        {{0.3f, 0, 0}, true},    {{0.32f, 0, 0}, false},
        {{0, -0.3f, 0}, true},   {{0.1f, 0, -20}, true},  // behind the far point
        {{0.1f, 0.1f, 9}, true},                          // before the near point
    };
    for (const Case& c : cases)
        EXPECT_EQ(vertexNearLine(FloatVector3d(0, 0, 5), FloatVector3d(0, 0, -5), c.at), c.hit)
            << c.at.x << " " << c.at.y << " " << c.at.z;
}

TEST(SubObjectPickTests, GroupsTakeEveryRecordAtTheSamePlaceOnce) {
    Object mesh;
    meshfixture::cube(mesh);
    // The edge from the corner (-1, -1, -1) to (-1, 1, -1) is edge 0 of the
    // -z face and runs backwards as the closing edge 29 of the -x face.
    Array<int> edges = {29};
    addCoincidentEdges(mesh, edges, 0);
    EXPECT_EQ(edges, (Array<int>{29, 0}));
    Array<int> vertices;
    addCoincidentVertices(mesh, vertices, 0);
    addCoincidentVertices(mesh, vertices, 3);  // the same corner: nothing new
    addCoincidentVertices(mesh, vertices, 36);
    addCoincidentEdges(mesh, edges, -1);
    EXPECT_EQ(vertices, (Array<int>{0, 3, 12, 15, 24, 27}));
    EXPECT_EQ(edges, (Array<int>{29, 0}));
}

TEST(RotateSnapping, SnapsToTheNext45DegreeStepPastItsHalf) {
    struct Case {
        float angle, accumulator, snapped;
    };
    const Case cases[] = {
        {20, 3, 45},  {0, 10, 0},   {90, 22.5f, 90}, {90, 23, 135},
        {45, -30, 0}, {45, -1, 45}, {-20, -5, -45},  {10, 0, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(snapAngle(c.angle, c.accumulator), c.snapped) << c.angle << " + " << c.accumulator;
}

}  // namespace
