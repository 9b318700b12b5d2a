// Meshes: defaults, the vertex transform, the lazily rebuilt world-space copy,
// the vertex count apart from the list, take-over and the boxes.
#include <gtest/gtest.h>

#include "objects.hpp"

namespace {

// Sets only the position, so normals, coordinates, weights and marker keep the defaults of a new
// Vertex.
Vertex corner(float x, float y, float z) {
    Vertex v;
    v.pos = FloatVector3d(x, y, z);
    return v;
}

void expectNear(const FloatVector3d& actual, const FloatVector3d& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The w picks what the matrix may do to the vector: with 1 the translation counts, as for
// positions, and with 0 it drops out, as for directions. The w of the result is discarded.
FloatVector3d times(const Matrix4d4d& m, const FloatVector3d& v, float w) {
    FloatVector4d out = m * FloatVector4d(v.x, v.y, v.z, w);
    return FloatVector3d(out.x, out.y, out.z);
}

}  // namespace

TEST(Objects, NewMeshDefaults) {
    Object mesh;
    EXPECT_TRUE(mesh.visible);
    EXPECT_TRUE(mesh.dirty);
    EXPECT_TRUE(mesh.worldStale);
    EXPECT_EQ(mesh.material, -1);
    EXPECT_EQ(mesh.lightmap, -1);
    EXPECT_EQ(mesh.appliedMaterial, -1);
    EXPECT_TRUE(mesh.scale == FloatVector3d(1, 1, 1));
    EXPECT_TRUE(mesh.pos == FloatVector3d() && mesh.rot == FloatVector3d());
    EXPECT_EQ(mesh.rotMode, "global");
    EXPECT_EQ(mesh.flags, 0);
    EXPECT_EQ(mesh.kind, 0);
    EXPECT_EQ(mesh.node, nullptr);
    for (bool flag : {mesh.inCollideList, mesh.inPhysicsList, mesh.editorFaceListBuilt, mesh.editorEdgeListBuilt,
                      mesh.editorVertexListBuilt, mesh.renderListBuilt, mesh.pickingListBuilt, mesh.boxBuilt,
                      mesh.noFog, mesh.noclip, mesh.insidebb, mesh.collide, mesh.physics, mesh.useBase})
        EXPECT_FALSE(flag);
    // An applied scale has to start at one rather than zero, because an update multiplies the
    // coordinates by the ratio of the new scale to the applied one.
    EXPECT_TRUE(mesh.appliedUvLightmap.scale == FloatVector2d(1, 1));
    EXPECT_TRUE(mesh.appliedUvLayers[6].scale == FloatVector2d(1, 1));
    EXPECT_TRUE(mesh.appliedUvLayers[6].pos == FloatVector2d());

    Vertex v;
    EXPECT_EQ(v.marker, 0);
    EXPECT_EQ(v.weights, nullptr);
    EXPECT_EQ(v.vertexKey, 0u);
}

// Builds the expected result from matrices and compares it with transformVertex. The cases go from
// single quarter turns to all three angles with uneven scale, where a swapped order would show,
// and end with a negative scale.
TEST(Objects, TransformVertexIsTranslateRotateZYXScale) {
    struct Case {
        FloatVector3d pos, rot, scale;
    };
    const Case cases[] = {
        {{0, 0, 0}, {90, 0, 0}, {1, 1, 1}},
        {{0, 0, 0}, {0, 0, 90}, {1, 1, 1}},
        {{1, -2, 3}, {30, 45, 60}, {2, 3, 0.5f}},
        {{-4, 0.5f, 7}, {-120, 10, 200}, {1, -1, 2}},
    };
    Vertex v;
    v.pos = FloatVector3d(0.5f, 1, -2);
    v.normal = FloatVector3d(0, 1, 0);
    v.tangent = FloatVector3d(1, 0, 0);
    v.binormal = FloatVector3d(0.6f, 0, 0.8f);
    v.uv = FloatVector2d(0.25f, 0.75f);
    // Values other than the defaults, so that the checks below can tell a copied marker and key
    // from freshly constructed ones.
    v.marker = 3;
    v.vertexKey = 42;
    for (const Case& c : cases) {
        // The rotation is kept in a matrix of its own because directions are compared with it
        // alone, while positions go through the whole product. The scale is therefore put into the
        // second matrix only.
        Matrix4d4d rotation;
        rotation.loadIdentity();
        rotation.rotateZ(c.rot.z);
        rotation.rotateY(c.rot.y);
        rotation.rotateX(c.rot.x);
        Matrix4d4d whole;
        whole.loadIdentity();
        whole.translate(c.pos.x, c.pos.y, c.pos.z);
        whole = whole * rotation;
        whole.scale(c.scale.x, c.scale.y, c.scale.z);

        Vertex out = Object::transformVertex(v, c.pos, c.rot, c.scale);
        expectNear(out.pos, times(whole, v.pos, 1));
        // Directions turn but are neither scaled nor renormalised.
        expectNear(out.normal, times(rotation, v.normal, 0));
        expectNear(out.tangent, times(rotation, v.tangent, 0));
        expectNear(out.binormal, times(rotation, v.binormal, 0));
        EXPECT_TRUE(out.uv == v.uv);
        EXPECT_EQ(out.marker, 3);
        EXPECT_EQ(out.vertexKey, 42u);
    }

    // The two quarter turns of the edge cases, exactly as named.
    expectNear(Object::transformVertex(corner(0, 1, 0), {}, {90, 0, 0}, {1, 1, 1}).pos, {0, 0, 1});
    // Literal results pin down the direction of a turn: 90 degrees about z takes (1,0,0) to
    // (0,1,0). The comparison with the matrices above could not notice a sign that both sides had
    // wrong.
    expectNear(Object::transformVertex(corner(1, 0, 0), {}, {0, 0, 90}, {1, 1, 1}).pos, {0, 1, 0});
    Vertex unit;
    unit.normal = FloatVector3d(0, 0, 1);
    Vertex doubled = Object::transformVertex(corner(1, 2, 3), {}, {}, {2, 2, 2});
    expectNear(doubled.pos, {2, 4, 6});
    // The normal keeps length 1 under a scale of 2, while the position (1,2,3) above became
    // (2,4,6).
    EXPECT_FLOAT_EQ(Object::transformVertex(unit, {}, {}, {2, 2, 2}).normal.magnitude(), 1);
}

// The copy is made by the first getVertex and reused until worldStale is set again. Vertex edits
// do not set that flag, so a reader sees old corners until something else does.
TEST(Objects, WorldCopyRebuildsOnlyWhenStale) {
    Object mesh;
    mesh.addVertex(corner(1, 0, 0));
    mesh.addVertex(corner(0, 1, 0));
    mesh.pos = FloatVector3d(10, 0, 0);
    // This read builds the copy for the whole list, not just for the corner asked for: (0,1,0)
    // moved by (10,0,0) gives (10,1,0), and the copy then has two entries.
    expectNear(mesh.getVertex(1).pos, {10, 1, 0});
    EXPECT_FALSE(mesh.worldStale);
    EXPECT_EQ(mesh.worldVertices.size(), 2u);

    // Editing a vertex marks the box and the lists, not the copy.
    mesh.dirty = false;
    mesh.boxBuilt = true;
    // setVertexRaw marks the mesh in the call itself, before the new position is assigned through
    // what it returns. A caller that only wants to read should use getVertexRaw, which leaves
    // dirty alone.
    mesh.setVertexRaw(0).pos = FloatVector3d(5, 5, 5);
    EXPECT_TRUE(mesh.dirty);
    EXPECT_FALSE(mesh.boxBuilt);
    EXPECT_FALSE(mesh.worldStale);
    // Still the old corner, 1 + 10 = 11. After the flag is set below, the same read gives 5 + 10 =
    // 15.
    expectNear(mesh.getVertex(0).pos, {11, 0, 0});

    // Once the transform is seen to change, the copy follows every vertex.
    mesh.worldStale = true;
    expectNear(mesh.getVertex(0).pos, {15, 5, 5});

    // Reading does not mark anything.
    mesh.dirty = false;
    EXPECT_EQ(mesh.getVertexRaw(0).pos.x, 5);
    EXPECT_FALSE(mesh.dirty);
}

// Vertices appended after the copy was made (addPolygon on a collidable mesh
// between two traces) are read from the copy too: it grows with the list and
// the corners it had keep their old places.
TEST(Objects, WorldCopyGrowsWithAppendedVertices) {
    Object mesh;
    mesh.addVertex(corner(1, 0, 0));
    mesh.pos = FloatVector3d(10, 0, 0);
    expectNear(mesh.getVertex(0).pos, {11, 0, 0});
    mesh.setVertexRaw(0).pos = FloatVector3d(5, 5, 5);
    // The new corners take indices 1 to 5. The last has y = 4 and reads as (10,4,0), while corner
    // 0 stays at 11 although its raw position is now 5, because growing the copy does not refresh
    // what it already held.
    for (int i = 0; i < 5; ++i) mesh.addVertex(corner(0, static_cast<float>(i), 0));
    expectNear(mesh.getVertex(5).pos, {10, 4, 0});
    expectNear(mesh.getVertex(0).pos, {11, 0, 0});
    EXPECT_EQ(mesh.worldVertices.size(), 6u);
}

// Adding vertices does not raise the count, and setting the count does not resize the list. The
// count may exceed the list, here 7 against 3, so code that loops up to it must also stop at the
// list's end.
TEST(Objects, VertexCountIsApartFromTheList) {
    Object mesh;
    for (int i = 0; i < 3; ++i) mesh.addVertex();
    EXPECT_EQ(mesh.getVertexCount(), 0);
    EXPECT_EQ(mesh.Vertices().size(), 3u);
    mesh.setVertexCount(3);
    EXPECT_EQ(mesh.getVertexCount(), 3);
    mesh.setVertexCount(7);
    EXPECT_EQ(mesh.Vertices().size(), 3u);

    mesh.reserveVertices(100);
    EXPECT_GE(mesh.vertices.capacity(), 100u);
    EXPECT_EQ(mesh.vertices.size(), 3u);
}

// The source's vertices go behind those already there, 3 + 6 = 9, but the count is replaced by the
// source's 6 instead of being summed. The name stays that of the receiving mesh.
TEST(Objects, BecomeAppendsEveryVertexAndTakesTheCount) {
    Object source;
    for (int i = 0; i < 6; ++i) source.addVertex(corner(static_cast<float>(i), 0, 0));
    source.setVertexCount(6);
    source.pos = FloatVector3d(1, 2, 3);
    source.rot = FloatVector3d(4, 5, 6);
    source.scale = FloatVector3d(7, 8, 9);
    source.visible = false;
    source.material = 2;
    source.lightmap = 4;
    source.flags = static_cast<int>(0x80000408u);
    source.name = "source";
    // Skin weights belong to the mesh that holds the envelopes.
    source.weightTable = {0.5f};
    // This pointer leads into the source's own table. A copied vertex must not keep it, since it
    // would dangle once the source is destroyed, so copy.vertices[3], made from this vertex, is
    // expected to hold null.
    source.vertices[0].weights = &source.weightTable[0];

    Object copy;
    for (int i = 0; i < 3; ++i) copy.addVertex(corner(-1, 0, 0));
    copy.name = "copy";
    copy.become(&source);
    EXPECT_EQ(copy.vertices.size(), 9u);
    EXPECT_EQ(copy.getVertexCount(), 6);
    EXPECT_EQ(copy.vertices[3].pos.x, 0);
    EXPECT_EQ(copy.vertices[8].pos.x, 5);
    EXPECT_EQ(copy.vertices[3].weights, nullptr);
    EXPECT_TRUE(copy.pos == source.pos && copy.rot == source.rot && copy.scale == source.scale);
    EXPECT_FALSE(copy.visible);
    EXPECT_EQ(copy.material, 2);
    EXPECT_EQ(copy.lightmap, 4);
    EXPECT_EQ(copy.flags, static_cast<int>(0x80000408u));
    EXPECT_EQ(copy.name, "copy");
}

// With no vertices the boxes stay inverted, the minimum at 1000000 and the maximum at -1000000.
// Code that reads such a box must not take it for a real extent.
TEST(Objects, BoxesCoverTheVerticesInUse) {
    Object empty;
    empty.buildBox();
    EXPECT_EQ(empty.localBox.minX, 1000000);
    EXPECT_EQ(empty.localBox.maxZ, -1000000);
    EXPECT_EQ(empty.worldBox.minY, 1000000);
    EXPECT_EQ(empty.uvBoxes[3].maxY, -1000000);

    Object mesh;
    mesh.addVertex(corner(1, -2, 3));
    mesh.addVertex(corner(-4, 5, 0));
    mesh.addVertex(corner(100, 100, 100));  // beyond the count
    mesh.vertices[0].layerUv[2] = FloatVector2d(0.5f, -1);
    mesh.vertices[1].layerUv[2] = FloatVector2d(2, 3);
    mesh.vertices[1].uv = FloatVector2d(50, 50);  // the base uv has no box
    mesh.setVertexCount(2);
    mesh.buildBox();
    // Position, rotation and scale are at their defaults, so the local and the world box must
    // agree.
    for (const Box3d& box : {mesh.localBox, mesh.worldBox}) {
        EXPECT_EQ(box.minX, -4);
        EXPECT_EQ(box.maxX, 1);
        EXPECT_EQ(box.minY, -2);
        EXPECT_EQ(box.maxY, 5);
        EXPECT_EQ(box.minZ, 0);
        EXPECT_EQ(box.maxZ, 3);
        EXPECT_FALSE(box.setX);
    }
    EXPECT_EQ(mesh.uvBoxes[2].minX, 0.5f);
    EXPECT_EQ(mesh.uvBoxes[2].maxX, 2);
    EXPECT_EQ(mesh.uvBoxes[2].minY, -1);
    EXPECT_EQ(mesh.uvBoxes[2].maxY, 3);
    // Layer 0 was never assigned, so its box collapses to the single point zero instead of staying
    // inverted as it does for an empty mesh.
    EXPECT_EQ(mesh.uvBoxes[0].minX, 0);
    EXPECT_EQ(mesh.uvBoxes[0].maxX, 0);
    // buildBox leaves the flag alone. Whoever calls it directly must set boxBuilt if the box is to
    // count as current.
    EXPECT_FALSE(mesh.boxBuilt);

    // A count above the list length reads only what the list holds.
    mesh.setVertexCount(1000);
    // The third vertex now counts as in use, so maxX rises from 1 to 100.
    mesh.buildBox();
    EXPECT_EQ(mesh.localBox.maxX, 100);
}
