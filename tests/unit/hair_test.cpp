// Hair without a window (drawing calls reach no context): roots in proportion
// to triangle area, the points and lengths of a strand, curl, the density
// map's test and its bound, growing again only for a changed shape or colour,
// the wind, which a repeated pass of the frame does not scroll again, the
// maps' lookup, and a mesh that the level deletes under its hair.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "ScriptConsole.hpp"
#include "framePass.hpp"
#include "hair.hpp"
#include "hair_test_support.hpp"
#include "level_test_support.hpp"
#include "objects.hpp"
#include "random.hpp"
#include "script_test_support.hpp"
#include "timeingMac.hpp"

namespace {

// Two right triangles in the y = 0 plane facing up: area 1 at x in [0, 2]
// and area 3 at x in [10, 12] (legs 2 and 3).
void twoTriangles(Object& mesh) {
    const FloatVector3d up(0, 1, 0);
    hairtest::addTriangle(mesh, FloatVector3d(0, 0, 0), FloatVector3d(2, 0, 0), FloatVector3d(0, 0, 1), up);
    hairtest::addTriangle(mesh, FloatVector3d(10, 0, 0), FloatVector3d(12, 0, 0), FloatVector3d(10, 0, 3), up);
}

class HairOnAMesh : public ::testing::Test {
protected:
    Object mesh;
    Hair hair;
    void SetUp() override {
        randomGen.RandomInit(99);
        engineTime.timeScale = 1;
        twoTriangles(mesh);
        hair.object = &mesh;
    }
};

float distance(const FloatVector3d& a, const FloatVector3d& b) { return (b - a).magnitude(); }

TEST_F(HairOnAMesh, RootsFollowTheAreaAndStrandsTheirLength) {
    hair.curl = 0;
    hair.generate();
    EXPECT_FLOAT_EQ(hair.totalArea, 4);
    ASSERT_EQ(hair.triangles.size(), 2u);
    EXPECT_FLOAT_EQ(hair.triangles[0].area, 1) << "smallest first";
    EXPECT_FLOAT_EQ(hair.triangles[1].areaFrom, 1);
    EXPECT_FLOAT_EQ(hair.triangles[1].areaTo, 4);
    ASSERT_EQ(hair.strands.size(), 100u);
    int onLarger = 0;
    for (const HairStrand& strand : hair.strands) {
        ASSERT_EQ(strand.points.size(), 4u) << "3 segments";
        ASSERT_EQ(strand.colors.size(), 4u);
        const FloatVector3d root = strand.points[0];
        EXPECT_EQ(root.y, 0);
        if (root.x >= 10) ++onLarger;
        const float segment = distance(strand.points[0], strand.points[1]);
        EXPECT_GE(segment, 1.25f - 1e-5f);
        EXPECT_LT(segment, 6.25f);
        for (int i = 1; i < 4; ++i) {
            EXPECT_FLOAT_EQ(strand.points[i].x, root.x) << "curl 0: straight along the normal";
            EXPECT_FLOAT_EQ(strand.points[i].z, root.z);
            EXPECT_NEAR(strand.points[i].y, segment * i, 1e-4f);
        }
        EXPECT_TRUE(strand.uv == FloatVector2d(0, 0)) << "no wind map, no place on it";
    }
    EXPECT_GT(onLarger, 62);
    EXPECT_LT(onLarger, 88) << "about three quarters";

    hair.segments = 0;
    hair.curl = 1;
    hair.generate();
    EXPECT_EQ(hair.strands[0].points.size(), 2u) << "never fewer than one segment";
    EXPECT_NE(hair.strands[0].points[1].x, hair.strands[0].points[0].x) << "curl moves the points after the root";
}

TEST_F(HairOnAMesh, TheDensityMapKeepsOrRejectsWithinItsBound) {
    hair.curl = 0;
    hair.number = 10;
    // Per strand without rejections: e, h, the density draw, then r1, r2, r3.
    const struct {
        unsigned char byte;
        int drawsPerStrand;
    } cases[] = {{255, 6}, {0, 1000 * 3 + 3}};
    for (const auto& c : cases) {
        hair.densityMap.bytes.assign(1, c.byte);
        hair.densityMap.width = hair.densityMap.height = 1;
        randomGen.RandomInit(7);
        hair.generate();
        EXPECT_EQ(hair.strands.size(), 10u) << int(c.byte);
        TRandomMersenne mirror(7);
        for (int i = 0; i < 10 * c.drawsPerStrand; ++i) mirror.Random();
        EXPECT_EQ(randomGen.Random(), mirror.Random()) << "byte " << int(c.byte);
    }
}

TEST_F(HairOnAMesh, OnlyShapeAndColourGrowTheStrandsAgain) {
    hair.draw();
    const FloatVector3d root = hair.strands[0].points[0];
    hair.draw();
    hair.width = 1;
    hair.stiffness = 3;
    hair.windPower = FloatVector3d(5, 5, 5);
    hair.draw();
    EXPECT_TRUE(hair.strands[0].points[0] == root) << "width, stiffness and wind keep the strands";
    EXPECT_FLOAT_EQ(hair.windOffset.x, 3) << "the wind scrolls once per draw";

    hair.colorTip.g = 1;
    hair.draw();
    EXPECT_FALSE(hair.strands[0].points[0] == root) << "a new tip colour grows new strands";
    EXPECT_GE(hair.strands[0].colors[3].g, 1) << "the tip's colour is the new one";

    hair.number = -5;
    hair.draw();
    EXPECT_TRUE(hair.strands.empty()) << "a negative number counts as 0";
}

TEST_F(HairOnAMesh, TheSecondEyeAndMirrorsScrollNoWind) {
    for (bool* repeat : {&sceneRepeat, &mirrorPass}) {
        SCOPED_TRACE(repeat == &sceneRepeat ? "second eye" : "mirror");
        hair.draw();
        const FloatVector3d offset = hair.windOffset;
        *repeat = true;
        hair.draw();
        *repeat = false;
        EXPECT_TRUE(hair.windOffset == offset);
    }
}

TEST(HairMaps, TheLookupRepeatsAndStaysOnTheMap) {
    HairMap map;
    map.bytes = {0, 255};
    map.width = 2;
    map.height = 1;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float u, v, value;
    } cases[] = {
        {0, 0, 0}, {0.5f, 0, 0.5f}, {0.25f, 0.7f, 0.75f}, {1.25f, 0, 0.75f}, {-0.75f, 3, 0.75f}, {nan, 0, 0},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(map.value(c.u, c.v), c.value) << c.u << ", " << c.v;
    EXPECT_EQ(HairMap().value(0.5f, 0.5f), 0) << "no map, no wind";
}

TEST(HairInALevel, SetObjectAndTheMeshDeletedUnderIt) {
    leveltest::CurrentLevel current;
    Level& scene = current.scene;
    Object* ground = static_cast<Object*>(scene.add("ground", "mesh").pointer);
    twoTriangles(*ground);
    Hair* grass = static_cast<Hair*>(scene.add("grass", "hair").pointer);
    ASSERT_TRUE(grass->setObject("ground"));
    EXPECT_EQ(grass->object, ground);
    EXPECT_EQ(grass->strands.size(), 100u) << "setObject grows the strands at once";

    scripttest::clearConsole();
    EXPECT_FALSE(grass->setObject("nope"));
    EXPECT_EQ(scripttest::lastMessage(), "error, object nope not found");
    EXPECT_EQ(grass->object, ground) << "the mesh and strands stay";
    EXPECT_EQ(grass->strands.size(), 100u);

    EXPECT_FALSE(grass->loadWindMap("no-such-map.bmp"));
    EXPECT_EQ(scripttest::lastMessage(), "error loading windmap");
    EXPECT_FALSE(grass->loadDensityMap("no-such-map.bmp"));
    EXPECT_EQ(scripttest::lastMessage(), "error loading densitymap");

    ASSERT_TRUE(scene.remove("ground"));
    EXPECT_EQ(grass->object, nullptr) << "the hair lets the deleted mesh go";
    EXPECT_TRUE(grass->strands.empty());
    grass->draw();  // reads nothing freed
}

// Each mesh lists the hair growing on it, and a mesh that goes, by removal or by a reload of
// its level, lets go of exactly those: hair moved to another mesh no longer counts on the first.
TEST(HairInALevel, HairMovedBetweenMeshesLetsGoOfTheRightOnes) {
    leveltest::CurrentLevel current;
    Level& scene = current.scene;
    Object* meshes[3];
    for (int i = 0; i < 3; ++i) {
        meshes[i] = static_cast<Object*>(scene.add(String("m") + i, "mesh").pointer);
        twoTriangles(*meshes[i]);
    }
    Hair* hair[4];
    for (int i = 0; i < 4; ++i) {
        hair[i] = static_cast<Hair*>(scene.add(String("h") + i, "hair").pointer);
        hair[i]->number = 3;
    }
    // h0 and h1 on m0, h2 on m1 after a stay on m0, h3 on m2 after a stay on m1, set twice.
    for (const auto& [grown, mesh] : {std::pair{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 1}, {3, 2}, {3, 2}})
        ASSERT_TRUE(hair[grown]->setObject(String("m") + mesh));
    auto onIt = [](const Object* mesh) { return std::vector<Hair*>(mesh->grownHair.begin(), mesh->grownHair.end()); };
    EXPECT_EQ(onIt(meshes[0]), (std::vector<Hair*>{hair[0], hair[1]}));
    EXPECT_EQ(onIt(meshes[1]), (std::vector<Hair*>{hair[2]}));
    EXPECT_EQ(onIt(meshes[2]), (std::vector<Hair*>{hair[3]}));

    ASSERT_TRUE(scene.remove("m0"));
    EXPECT_EQ(hair[0]->object, nullptr);
    EXPECT_EQ(hair[1]->object, nullptr);
    EXPECT_EQ(hair[2]->object, meshes[1]);
    EXPECT_EQ(hair[3]->object, meshes[2]);
    EXPECT_FALSE(hair[2]->strands.empty());

    ASSERT_TRUE(hair[0]->setObject("m2"));
    EXPECT_EQ(onIt(meshes[2]), (std::vector<Hair*>{hair[3], hair[0]}));
    ASSERT_TRUE(scene.remove("m1"));
    EXPECT_EQ(hair[2]->object, nullptr);
    EXPECT_EQ(hair[3]->object, meshes[2]);

    EXPECT_TRUE(reloadLevel());
    for (Hair* each : hair) {
        EXPECT_EQ(each->object, nullptr) << each->name;
        EXPECT_TRUE(each->strands.empty()) << each->name;
    }
}

}  // namespace
