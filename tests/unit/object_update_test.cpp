// The mesh update: what marks the display lists due, the material's users and
// uv transforms, the inside test, the boxes, the collide and physics lists,
// the skin pieces and the reset of the layer coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "camera.hpp"
#include "level.hpp"
#include "objects.hpp"

namespace {

// A current level with some materials, and a mesh of two triangles of which
// the second lies beyond the vertex count.
struct Updating : testing::Test {
    Level scene;
    Object mesh;

    Updating() {
        level = &scene;
        for (int i = 0; i < 6; ++i) scene.materials.push_back(new Material);
        for (int k = 0; k < 6; ++k) {
            Vertex v;
            v.pos = FloatVector3d(static_cast<float>(k), static_cast<float>(-k), 1);
            v.uv = FloatVector2d(-0.25f, 0.5f);
            for (FloatVector2d& layer : v.layerUv) layer = v.uv;
            mesh.addVertex(v);
        }
        mesh.setVertexCount(3);
    }
    ~Updating() override { level = nullptr; }

    Material& material(int i) { return *scene.materials[static_cast<size_t>(i)]; }
    static int count(const Array<Object*>& list, const Object* m) {
        return static_cast<int>(std::count(list.begin(), list.end(), m));
    }
};

void expectUv(const FloatVector2d& uv, float u, float v) {
    EXPECT_FLOAT_EQ(uv.x, u);
    EXPECT_FLOAT_EQ(uv.y, v);
}

}  // namespace

TEST_F(Updating, SecondUpdateWithoutChangeLeavesDirtyClear) {
    mesh.material = 1;
    mesh.collide = true;
    mesh.update();
    EXPECT_TRUE(mesh.dirty);
    EXPECT_EQ(mesh.flags & (OBJECT_FLAG_VISIBLE | OBJECT_FLAG_COLLIDE), OBJECT_FLAG_VISIBLE | OBJECT_FLAG_COLLIDE);
    Box3d box = mesh.worldBox;
    mesh.getVertex(0);
    mesh.update();
    EXPECT_FALSE(mesh.dirty);
    EXPECT_FALSE(mesh.worldStale);
    EXPECT_EQ(mesh.worldBox.maxX, box.maxX);
    EXPECT_EQ(count(material(1).users, &mesh), 1);
    EXPECT_EQ(count(scene.collideObjects, &mesh), 1);

    mesh.setVertexCount(6);
    mesh.update();
    EXPECT_TRUE(mesh.dirty) << "a new vertex count";
    material(1).changed = true;
    mesh.update();
    EXPECT_TRUE(mesh.dirty) << "the material changed";
}

TEST_F(Updating, MaterialChangeMovesTheMeshBetweenUserLists) {
    mesh.material = 2;
    mesh.update();
    material(5).users.push_back(&mesh);  // already listed by whoever assigned it
    mesh.material = 5;
    mesh.update();
    EXPECT_TRUE(mesh.dirty);
    EXPECT_EQ(count(material(2).users, &mesh), 0);
    EXPECT_EQ(count(material(5).users, &mesh), 1);

    material(5).uvLayers[0].pos = FloatVector2d(1, 1);
    mesh.material = -1;
    mesh.update();
    EXPECT_EQ(count(material(5).users, &mesh), 0);
    expectUv(mesh.vertices[0].layerUv[0], -0.25f, 0.5f);

    // An index the level does not hold names no material.
    mesh.material = 40;
    mesh.update();
    EXPECT_EQ(mesh.appliedMaterial, 40);
    mesh.material = 0;
    mesh.update();
    EXPECT_EQ(count(material(0).users, &mesh), 1);
}

TEST_F(Updating, UvTransformsMoveTheCoordinatesInUse) {
    mesh.material = 0;
    mesh.update();
    mesh.update();
    ASSERT_FALSE(mesh.dirty);

    material(0).uvLayers[0].pos = FloatVector2d(0.5f, 0);
    mesh.update();
    EXPECT_TRUE(mesh.dirty);
    for (int k = 0; k < 3; ++k) expectUv(mesh.vertices[k].layerUv[0], 0.25f, 0.5f);
    expectUv(mesh.vertices[3].layerUv[0], -0.25f, 0.5f);  // beyond the vertex count
    expectUv(mesh.vertices[0].layerUv[1], -0.25f, 0.5f);  // another layer

    // A new scale multiplies the magnitudes by the ratio to the applied one.
    material(0).uvLayers[1].scale = FloatVector2d(2, 2);
    mesh.update();
    expectUv(mesh.vertices[0].layerUv[1], 0.5f, 1.0f);
    material(0).uvLightmap.pos = FloatVector2d(0, 1);
    mesh.update();
    expectUv(mesh.vertices[2].uv, -0.25f, 1.5f);

    // A zero component turns into 1e-7, in the material too.
    material(0).uvLayers[2].scale = FloatVector2d(0, 1);
    mesh.update();
    EXPECT_EQ(material(0).uvLayers[2].scale.x, 1e-7f);
    EXPECT_EQ(mesh.appliedUvLayers[2].scale.x, 1e-7f);
    EXPECT_NEAR(mesh.vertices[0].layerUv[2].x, 0.25e-7f, 1e-12f);

    // The third vector counts as a change but moves nothing.
    Vertex before = mesh.vertices[0];
    material(0).uvLayers[3].extra = FloatVector2d(4, 4);
    mesh.update();
    EXPECT_TRUE(mesh.dirty);
    expectUv(mesh.vertices[0].layerUv[3], before.layerUv[3].x, before.layerUv[3].y);

    // After the reset every layer is the base uv, and the next update applies
    // every layer transform again (the lightmap one is not reset).
    mesh.rebuildUVs();
    EXPECT_TRUE(mesh.dirty);
    for (const FloatVector2d& layer : mesh.vertices[0].layerUv) expectUv(layer, -0.25f, 1.5f);
    mesh.update();
    expectUv(mesh.vertices[0].layerUv[0], 0.25f, 1.5f);
    expectUv(mesh.vertices[0].layerUv[1], 0.5f, 3.0f);
    expectUv(mesh.vertices[0].uv, -0.25f, 1.5f);
}

TEST_F(Updating, BoxesAndTheInsideTest) {
    // Corners (0,0,1) (1,-1,1) (2,-2,1); the box is flat in z.
    mesh.vertices[2].pos.z = 3;
    mesh.scale = FloatVector3d(2, 1, 1);
    mesh.pos = FloatVector3d(10, 0, 0);
    mesh.update();
    EXPECT_TRUE(mesh.boxBuilt);
    EXPECT_EQ(mesh.localBox.maxX, 2);
    EXPECT_FLOAT_EQ(mesh.worldBox.minX, 10);
    EXPECT_FLOAT_EQ(mesh.worldBox.maxX, 14);
    EXPECT_FLOAT_EQ(mesh.worldBox.minY, -2);
    EXPECT_TRUE(mesh.worldStale);

    mesh.rot = FloatVector3d(0, 0, 90);
    mesh.update();
    EXPECT_NEAR(mesh.worldBox.minX, 10, 1e-5);
    EXPECT_NEAR(mesh.worldBox.maxX, 12, 1e-5);
    EXPECT_NEAR(mesh.worldBox.maxY, 4, 1e-5);

    // The box is rebuilt after a vertex edit even with the transform unchanged.
    mesh.setVertexRaw(0).pos.y = 5;
    mesh.update();
    EXPECT_NEAR(mesh.worldBox.minX, 5, 1e-5);

    // The inside test, only while its flag is set, against the previous box,
    // strictly inside.
    scene.camera->pos = DoubleVector3d(8, 2, 2);
    mesh.update();
    EXPECT_FALSE(mesh.insidebb);
    mesh.flags |= OBJECT_FLAG_INSIDE_BOX_TEST;
    mesh.update();
    EXPECT_TRUE(mesh.insidebb);
    scene.camera->pos.z = 3;  // on a face
    mesh.update();
    EXPECT_FALSE(mesh.insidebb);
    scene.camera->pos.z = 2;
    mesh.pos = FloatVector3d(100, 0, 0);
    mesh.update();
    EXPECT_TRUE(mesh.insidebb) << "the box the previous update left";
    mesh.update();
    EXPECT_FALSE(mesh.insidebb);
}

TEST_F(Updating, CollideAndPhysicsLists) {
    scene.collideObjects.push_back(&mesh);  // the loader put it there already
    mesh.collide = true;
    mesh.physics = true;
    mesh.update();
    mesh.update();
    EXPECT_EQ(count(scene.collideObjects, &mesh), 1);
    EXPECT_EQ(count(scene.physicsObjects, &mesh), 1);
    EXPECT_EQ(mesh.flags & (OBJECT_FLAG_COLLIDE | OBJECT_FLAG_PHYSICS), OBJECT_FLAG_COLLIDE | OBJECT_FLAG_PHYSICS);

    mesh.collide = false;
    mesh.visible = false;
    mesh.update();
    EXPECT_EQ(count(scene.collideObjects, &mesh), 0);
    EXPECT_FALSE(mesh.inCollideList);
    EXPECT_EQ(mesh.flags & (OBJECT_FLAG_COLLIDE | OBJECT_FLAG_VISIBLE), 0);
    mesh.physics = false;
    mesh.update();
    EXPECT_TRUE(scene.physicsObjects.empty());
    EXPECT_EQ(mesh.flags & OBJECT_FLAG_PHYSICS, 0);
}

namespace {

// A skinned mesh with the given number of envelopes: one triangle per bone
// set, the set's bones spread over its three corners.
struct Skin {
    Object mesh;
    explicit Skin(int envelopes, std::initializer_list<std::initializer_list<int>> triangles) {
        const size_t row = static_cast<size_t>(envelopes);
        mesh.envelopes.resize(row);
        // The rows live in the mesh's weight table, as the envelope resolution leaves them.
        mesh.weightTable.assign(triangles.size() * 3 * row, 0.0f);
        size_t at = 0;
        for (const auto& bones : triangles) {
            for (int corner = 0; corner < 3; ++corner, at += row) {
                Vertex v;
                v.weights = &mesh.weightTable[at];
                int i = 0;
                for (int bone : bones)
                    if (i++ % 3 == corner) v.weights[bone] = 0.5f;
                mesh.addVertex(v);
            }
        }
        mesh.setVertexCount(static_cast<int>(mesh.vertices.size()));
    }
};

Array<int> range(int first, int last) {
    Array<int> bones;
    for (int b = first; b <= last; ++b) bones.push_back(b);
    return bones;
}

}  // namespace

TEST_F(Updating, SkinPiecesForMoreThanSixteenEnvelopes) {
    Skin sixteen(16, {{0, 1}});
    sixteen.mesh.update();
    EXPECT_EQ(sixteen.mesh.pieceCount, 0);

    // Bones 0-9 and 8-15 share a piece of 16; bone 16 alone would make it
    // 17, so it starts a second; {15, 16} joins the later fitting piece.
    Skin skin(17, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {15, 14, 13, 12, 11, 10, 9, 8}, {16}, {3}, {16, 15}});
    skin.mesh.update();
    ASSERT_EQ(skin.mesh.pieceCount, 2);
    ASSERT_EQ(skin.mesh.pieceVertices.size(), 2u);
    EXPECT_EQ(skin.mesh.pieceBones[0], range(0, 15));
    EXPECT_EQ(skin.mesh.pieceBones[1], Array<int>({15, 16}));
    const Array<Vertex*>& first = skin.mesh.pieceVertices[0];
    ASSERT_EQ(first.size(), 9u);
    EXPECT_EQ(first[0], &skin.mesh.vertices[0]);
    EXPECT_EQ(first[3], &skin.mesh.vertices[3]);
    EXPECT_EQ(first[6], &skin.mesh.vertices[9]);
    const Array<Vertex*>& second = skin.mesh.pieceVertices[1];
    ASSERT_EQ(second.size(), 6u);
    EXPECT_EQ(second[3], &skin.mesh.vertices[12]);
    EXPECT_EQ(skin.mesh.vertices[0].marker, 3);
    EXPECT_EQ(skin.mesh.vertices[11].marker, 1);
    EXPECT_EQ(skin.mesh.vertices[6].marker, 3);
    EXPECT_EQ(skin.mesh.vertices[14].marker, 1);

    // Built once.
    skin.mesh.envelopes.resize(30);
    skin.mesh.update();
    EXPECT_EQ(skin.mesh.pieceCount, 2);
    EXPECT_EQ(skin.mesh.pieceVertices.size(), 2u);

    // An edit that grows the vertex list moves it: the corners follow it, each at its place.
    skin.mesh.vertices.reserve(skin.mesh.vertices.capacity() * 2 + 1);
    EXPECT_FALSE(skin.mesh.piecesCurrent());
    skin.mesh.update();
    EXPECT_TRUE(skin.mesh.piecesCurrent());
    EXPECT_EQ(skin.mesh.pieceVertices[0][6], &skin.mesh.vertices[9]);
    EXPECT_EQ(skin.mesh.pieceVertices[1][3], &skin.mesh.vertices[12]);
    // One that shrinks it drops the corners past its end.
    skin.mesh.vertices.resize(12);
    skin.mesh.update();
    EXPECT_EQ(skin.mesh.pieceVertices[0].size(), 9u);
    EXPECT_EQ(skin.mesh.pieceVertices[1].size(), 3u);
    for (const Array<Vertex*>& piece : skin.mesh.pieceVertices)
        for (const Vertex* corner : piece) EXPECT_LT(corner - skin.mesh.vertices.data(), 12);

    // Weights not resolved yet: no pieces from them, until they are there.
    Skin unweighted(17, {{0}, {16}});
    float* weights = unweighted.mesh.vertices[4].weights;
    unweighted.mesh.vertices[4].weights = nullptr;
    unweighted.mesh.update();
    EXPECT_EQ(unweighted.mesh.pieceCount, 0);
    unweighted.mesh.vertices[4].weights = weights;
    unweighted.mesh.update();
    EXPECT_EQ(unweighted.mesh.pieceCount, 1);
}
