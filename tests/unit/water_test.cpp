// The water's and mirrors' arithmetic and choices without a window: which
// passes the frame runs, the water's lift and depth offset, its scrolling
// (written into the material), the variant program text without the depth
// line, and the Lua table water.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "material.hpp"
#include "mirrorPasses.hpp"
#include "objects.hpp"
#include "script_test_support.hpp"
#include "water.hpp"
#include "water_script.hpp"

namespace {

// Calls of each pass, in the order of MirrorPassCalls.
int calls[6];
// The lambdas capture nothing and count into the shared array, so it has to be cleared before each
// row.
const MirrorPassCalls counting = {[] { ++calls[0]; }, [] { ++calls[1]; }, [] { ++calls[2]; },
                                  [] { ++calls[3]; }, [] { ++calls[4]; }, [] { ++calls[5]; }};

TEST(MirrorPasses, TheFrameRunsThePassesItsSettingsChoose) {
    struct Row {
        const char* water;
        const char* reflect;
        bool programs;
        bool reflective;
        // water mirror, object mirrors, objects best, objects bad, water best, water bad
        std::vector<int> expected;
    };
    // Best water needs programs and otherwise falls back to the bad pass, as "good" does even with
    // them. Best objects have no such fallback: without programs they are not drawn, while bad
    // objects still are. The object mirrors pass needs both programs and reflective meshes, and it
    // runs even for the unknown setting "other", which then draws no objects.
    const Row rows[] = {
        {"best", "best", true, true, {1, 1, 1, 0, 1, 0}},  {"best", "best", false, true, {0, 0, 0, 0, 0, 1}},
        {"good", "best", true, false, {0, 0, 0, 0, 0, 1}}, {"good", "best", false, false, {0, 0, 0, 0, 0, 1}},
        {"bad", "bad", true, true, {0, 1, 0, 1, 0, 1}},    {"bad", "bad", false, true, {0, 0, 0, 1, 0, 1}},
        {"none", "best", true, true, {0, 1, 1, 0, 0, 0}},  {"none", "none", false, true, {0, 0, 0, 0, 0, 0}},
        {"none", "other", true, true, {0, 1, 0, 0, 0, 0}}, {"best", "bad", true, false, {1, 0, 0, 0, 1, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.water) + " / " + row.reflect + (row.programs ? " with" : " without") +
                     " programs" + (row.reflective ? ", reflective meshes" : ""));
        for (int& c : calls) c = 0;
        const MirrorPassChoice choice{row.water, row.reflect, row.programs, row.reflective};
        // Both halves of the frame get the same choice. The counts add up over the two, so a row
        // does not show which half ran a pass.
        drawMirrorsBeforeLevel(choice, counting);
        drawMirrorsAfterLevel(choice, counting);
        EXPECT_EQ(std::vector<int>(calls, calls + 6), row.expected);
    }
}

TEST(WaterHeight, LiftAndDepthOffsetFollowTheCamerasHeight) {
    struct Row {
        float zBias;
        double cameraY, waterY;
        double lift;
        float offset;
    };
    // The bias only switches the lift on: a bias of 2 still lifts by the full height difference of
    // 10, and 0 gives none. The depth offset does scale with it, as 0.0008 * zBias * height
    // difference, so 2 and 10 give 0.016.
    const Row rows[] = {
        {1, 10, 0, 10, 0.008f},    {1, 15, 5, 10, 0.008f}, {2, 10, 0, 10, 0.016f},
        {0, 10, 0, 0, 0},          {1, 5, 5, 0, 0},  // at the water's height
        {1, -10, 0, -10, -0.008f},                   // below it
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("zBias " + std::to_string(row.zBias) + ", camera " + std::to_string(row.cameraY) + ", water " +
                     std::to_string(row.waterY));
        EXPECT_DOUBLE_EQ(waterLift(row.zBias, row.cameraY, row.waterY), row.lift);
        EXPECT_FLOAT_EQ(waterDepthOffset(row.zBias, row.cameraY, row.waterY), row.offset);
    }
}

// A flat square water of that side in the plane y = 0, its layer uvs 0 to 1
// across it (as a level gives them before the material moves them).
Object& squareWater(Object& mesh, float side) {
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) {
        Vertex v;
        v.pos = FloatVector3d(c[0] * side, 0, c[1] * side);
        v.normal = FloatVector3d(0, 1, 0);
        v.uv = FloatVector2d(c[0], c[1]);
        // With every layer spanning 0 to 1, one world unit is 1 / side in uv on each of them.
        for (FloatVector2d& layer : v.layerUv) layer = v.uv;
        mesh.addVertex(v);
    }
    mesh.setVertexCount(4);
    return mesh;
}

void expectPos(const UvTransform& layer, float x, float y) {
    EXPECT_NEAR(layer.pos.x, x, 1e-6);
    EXPECT_NEAR(layer.pos.y, y, 1e-6);
}

TEST(WaterScroll, LayersMoveOneWorldUnitPerUnitOfTimeAtTheirFactors) {
    Object mesh;
    squareWater(mesh, 10);
    Material best;
    best.uvLayers[0].scale = FloatVector2d(4, 5);
    best.uvLayers[2].scale = FloatVector2d(2, 3);
    best.uvLayers[2].extra = FloatVector2d(7, 8);
    scrollWater(best, mesh, FloatVector2d(1, 3), 0.5f, true);
    // A side of 10 makes one unit 0.1 uv, so direction 1 over time 0.5 moves x by 0.05 and
    // direction 3 moves y by 0.15. The layer's own scale does not enter.
    expectPos(best.uvLayers[2], 0.05f, 0.15f);  // (0.1 t, 0.3 t)
    // Layer 3 follows layer 2 at 0.45 of its x speed and 0.35 of its y speed, while layer 4
    // doubles x and keeps y.
    expectPos(best.uvLayers[3], 0.45f * 0.05f, 0.35f * 0.15f);
    expectPos(best.uvLayers[4], 2 * 0.05f, 0.15f);
    // Scrolling also copies these settings: layer 3 takes scale and extra from layer 2, and layer
    // 4 takes its scale from layer 0.
    EXPECT_EQ(best.uvLayers[3].scale, best.uvLayers[2].scale);
    EXPECT_EQ(best.uvLayers[3].extra, best.uvLayers[2].extra);
    EXPECT_EQ(best.uvLayers[4].scale, best.uvLayers[0].scale);
    // The offsets add up from frame to frame.
    scrollWater(best, mesh, FloatVector2d(1, 3), 0.5f, true);
    // The time argument is a step, not a running clock: two steps of 0.5 give 0.05 + 0.05 in x.
    expectPos(best.uvLayers[2], 0.1f, 0.3f);

    Material bad;
    // Without the best variant, layer 0 takes the base motion in place of layer 2, which stays
    // still.
    scrollWater(bad, mesh, FloatVector2d(0, 3), 1, false);
    expectPos(bad.uvLayers[0], 0, 0.3f);  // no x direction, no x scroll
    expectPos(bad.uvLayers[3], 0, 0.35f * 0.3f);
    expectPos(bad.uvLayers[2], 0, 0);
}

TEST(WaterScroll, DegenerateWaterScrollsNothingAndWritesNoNaN) {
    struct Case {
        const char* name;
        void (*make)(Object&);
    };
    // Each case removes one extent that the uv-per-unit ratio is built from. The square is made
    // first and then flattened, so the other extents stay intact.
    const Case cases[] = {
        {"no vertices", [](Object&) {}},
        {"no x extent",
         [](Object& m) {
             squareWater(m, 10);
             for (Vertex& v : m.vertices) v.pos.x = 3;
         }},
        {"no z extent",
         [](Object& m) {
             squareWater(m, 10);
             for (Vertex& v : m.vertices) v.pos.z = 3;
         }},
        {"no uv extent",
         [](Object& m) {
             squareWater(m, 10);
             for (Vertex& v : m.vertices)
                 for (FloatVector2d& layer : v.layerUv) layer = FloatVector2d(0.5f, 0.5f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool best : {true, false}) {
            // The mesh and material are new for each variant because offsets would carry over from
            // the run before.
            Object mesh;
            c.make(mesh);
            Material material;
            scrollWater(material, mesh, FloatVector2d(1, 3), 1, best);
            // One missing extent stops both axes: without an x extent, the z scroll must not
            // appear either. A NaN fails here too, since it is never within the tolerance.
            for (const UvTransform& layer : material.uvLayers) expectPos(layer, 0, 0);
        }
    }
}

TEST(WaterProgramText, TheVariantLosesEveryDepthLineAndEndsEachLine) {
    const std::string depth = waterDepthLine;
    struct Row {
        std::string text, expected;
    };
    // A removed line leaves its line break behind, so the following lines keep their numbers. A
    // missing final line break is added, but empty text stays empty. The last row differs from the
    // depth line only in part and must survive, as the whole line has to match.
    const Row rows[] = {
        {"!!ARBfp1.0\nTEMP z;\n" + depth + "\nEND\n", "!!ARBfp1.0\nTEMP z;\n\nEND\n"},
        {"!!ARBfp1.0\n" + depth + "\n" + depth + "\nEND", "!!ARBfp1.0\n\n\nEND\n"},
        {"A\n\nB", "A\n\nB\n"},
        {"", ""},
        {"SUB result.depth, fragment.position.z, y;\n", "SUB result.depth, fragment.position.z, y;\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(std::string(withoutDepthLine(row.text)), row.expected);
    }
}

TEST(WaterTable, DefaultsAreLiveAndBuildDoesNothing) {
    scripttest::host();
    // Asserted rather than expected, because the evaluations below need the table to exist.
    ASSERT_TRUE(waterScriptInit());
    EXPECT_EQ(scripttest::eval("water.direction.x .. ' ' .. water.direction.y"), "1 3");
    EXPECT_EQ(scripttest::eval("water.zBias .. ' ' .. water.fresnel .. ' ' .. water.distort"), "1 2 2");
    // Counts the returned values: 0 means nothing at all comes back, whereas a returned nil would
    // count as 1.
    EXPECT_EQ(scripttest::eval("select('#', water.build())"), "0");
    EXPECT_EQ(scripttest::eval("water.zBias"), "1");
    // Assignments are statements in Lua, so a function called on the spot wraps them into an
    // expression that has a value.
    EXPECT_EQ(scripttest::eval("(function() water.zBias = 0; water.direction.x = 0; return 1 end)()"), "1");
    // The writes made in Lua show up in the C++ variables at once, with no call to build in
    // between.
    EXPECT_EQ(waterZBias, 0);
    EXPECT_EQ(waterDirection.x, 0);
    // These are globals of the whole test program, so the defaults are put back for whatever runs
    // next.
    waterZBias = 1;
    waterDirection = FloatVector2d(1, 3);
}

}  // namespace
