// The lightmap baker's CPU side: the texel walk, the filter, the lighting of
// one texel, the occluder lists and shadow rays, the mask lookup, a whole bake
// and the file name.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "HelperLibMath.hpp"
#include "level.hpp"
#include "level_test_support.hpp"
#include "light.hpp"
#include "lightmap.hpp"
#include "lightmapFilter.hpp"
#include "lightmapShadow.hpp"
#include "lightmapWalk.hpp"
#include "objects.hpp"

namespace {

Vertex corner(FloatVector3d pos, float u, float v, FloatVector3d normal = FloatVector3d(0, 1, 0)) {
    Vertex corner;
    corner.pos = pos;
    corner.normal = normal;
    corner.uv = FloatVector2d(u, v);
    return corner;
}

// A corner in the plane y = 0 whose lightmap coordinate is its (x, z).
Vertex flat(float u, float v) { return corner(FloatVector3d(u, 0, v), u, v); }

struct Sample {
    FloatVector3d position;
    IntVector2d texel;
};

std::vector<Sample> walk(const Vertex& a, const Vertex& b, const Vertex& c, int width, int height, Band band = Band()) {
    std::vector<Sample> samples;
    walkTexels(
        a, b, c, width, height,
        [&](const FloatVector3d& position, const FloatVector3d&, IntVector2d texel) {
            samples.push_back({position, texel});
        },
        band);
    return samples;
}

std::set<std::pair<int, int>> texels(const std::vector<Sample>& samples) {
    std::set<std::pair<int, int>> seen;
    for (const Sample& s : samples) seen.insert({s.texel.x, s.texel.y});
    return seen;
}

// A mesh of the current level made of the given corners, three a triangle,
// with its boxes built as the level's update builds them.
Object* mesh(Level& scene, const char* name, const std::vector<Vertex>& corners, FloatVector3d pos = {}) {
    Object* made = static_cast<Object*>(scene.add(name, "mesh").pointer);
    for (const Vertex& v : corners) made->addVertex(v);
    made->setVertexCount(static_cast<int>(corners.size()));
    made->pos = pos;
    made->update();
    return made;
}

// A square in the plane y = height, from -half to half in x and z, facing
// up, its lightmap coordinates spanning the unit square.
std::vector<Vertex> square(float height, float half, FloatVector3d normal = FloatVector3d(0, 1, 0)) {
    auto at = [&](float u, float v) {
        return corner(FloatVector3d(-half + 2 * half * u, height, -half + 2 * half * v), u, v, normal);
    };
    return {at(0, 0), at(1, 0), at(1, 1), at(0, 0), at(1, 1), at(0, 1)};
}

// A closed box of 12 triangles (36 corners) round the centre, facing out.
std::vector<Vertex> cube(FloatVector3d centre, float half) {
    std::vector<Vertex> corners;
    const FloatVector3d axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            const FloatVector3d n = axes[axis] * side, s = axes[(axis + 1) % 3], t = axes[(axis + 2) % 3];
            auto at = [&](float a, float b) { return corner(centre + (n + s * a + t * b) * half, 0, 0, n); };
            for (Vertex v : {at(-1, -1), at(1, -1), at(1, 1), at(-1, -1), at(1, 1), at(-1, 1)}) corners.push_back(v);
        }
    return corners;
}

Light* light(Level& scene, const char* name, FloatVector3d pos, bool spot = false) {
    Light* made = static_cast<Light*>(scene.add(name, spot ? "spotlight" : "pointlight").pointer);
    made->pos = pos;
    made->shadow = false;
    return made;
}

// The bytes drawPoint stores for a surface point facing up at the origin.
std::vector<int> litTexel(FloatVector3d position = {}, FloatVector3d normal = FloatVector3d(0, 1, 0)) {
    unsigned char image[3] = {0, 0, 0};
    drawPoint(position, normal, IntVector2d(), 1, image, ShadowMasks(level->lights.size()));
    return {image[0], image[1], image[2]};
}

}  // namespace

TEST(LightmapWalk, FootprintsOutsideTheSquareOrWithoutAreaGiveNoSamples) {
    const struct {
        float u[3], v[3];
        const char* what;
    } cases[] = {
        {{1.1f, 1.5f, 1.2f}, {0, 0, 1}, "all u above 1"}, {{-0.5f, -0.1f, -0.2f}, {0, 0, 1}, "all u below 0"},
        {{0, 1, 0.5f}, {-1, -2, -0.5f}, "all v below 0"}, {{0.5f, 0.5f, 0.5f}, {0, 1, 0.5f}, "no width"},
        {{0, 1, 0.5f}, {0.5f, 0.5f, 0.5f}, "no height"},
    };
    for (const auto& c : cases) {
        const Vertex a = corner({}, c.u[0], c.v[0]), b = corner({}, c.u[1], c.v[1]), d = corner({}, c.u[2], c.v[2]);
        EXPECT_TRUE(walk(a, b, d, 16, 16).empty()) << c.what;
    }
}

TEST(LightmapWalk, BothWindingsGiveTheSameSamples) {
    const Vertex a = flat(0.1f, 0.2f), b = flat(0.9f, 0.3f), c = flat(0.4f, 0.8f);
    std::vector<Sample> one = walk(a, b, c, 32, 32), other = walk(a, c, b, 32, 32);
    ASSERT_FALSE(one.empty());
    ASSERT_EQ(one.size(), other.size());
    for (size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(one[i].texel.x, other[i].texel.x);
        EXPECT_EQ(one[i].texel.y, other[i].texel.y);
        EXPECT_NEAR(one[i].position.x, other[i].position.x, 1e-5f);
        EXPECT_NEAR(one[i].position.z, other[i].position.z, 1e-5f);
    }
}

// A band of rows gets exactly the samples of the whole walk that fall in its
// rows, in the same order, whatever its size and wherever it starts.
TEST(LightmapWalk, ABandOfRowsGetsTheWholeWalksSamplesInItsRows) {
    const Vertex a = flat(0.05f, 0.1f), b = flat(0.95f, 0.35f), c = flat(0.3f, 0.9f);
    const int width = 40, height = 37;
    const std::vector<Sample> whole = walk(a, b, c, width, height);
    ASSERT_FALSE(whole.empty());
    for (int rows : {1, 3, 7, 50}) {
        size_t seen = 0;
        for (int first = 0; first < height; first += rows) {
            Band band;
            band.first = first;
            band.end = first + rows;
            std::vector<Sample> expected;
            for (const Sample& s : whole)
                if (s.texel.y >= band.first && s.texel.y < band.end) expected.push_back(s);
            const std::vector<Sample> got = walk(a, b, c, width, height, band);
            ASSERT_EQ(got.size(), expected.size()) << rows << " rows from " << first;
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].texel.x, expected[i].texel.x);
                EXPECT_EQ(got[i].texel.y, expected[i].texel.y);
                EXPECT_EQ(got[i].position.x, expected[i].position.x);
            }
            seen += got.size();
        }
        EXPECT_EQ(seen, whole.size()) << rows << " rows a band";
    }
}

TEST(LightmapWalk, TheWholeSquareLeavesTheLastRowAndColumnWithoutSamples) {
    const int side = 8;
    std::set<std::pair<int, int>> seen = texels(walk(flat(0, 0), flat(1, 0), flat(1, 1), side, side));
    for (std::pair<int, int> t : texels(walk(flat(0, 0), flat(1, 1), flat(0, 1), side, side))) seen.insert(t);
    std::set<std::pair<int, int>> expected;
    for (int x = 0; x < side - 1; ++x)
        for (int y = 0; y < side - 1; ++y) expected.insert({x, y});
    EXPECT_EQ(seen, expected);
}

TEST(LightmapWalk, PositionsFollowTheTriangleWhicheverEdgeIsUpright) {
    // Corners whose world position is (u, v, 7): every point maps to itself.
    auto at = [](float u, float v) { return corner(FloatVector3d(u, v, 7), u, v, FloatVector3d(u, v, 1)); };
    const struct {
        Vertex a, b, c;
        const char* what;
    } triangles[] = {
        {at(0.1f, 0.1f), at(0.9f, 0.2f), at(0.3f, 0.9f), "slanted edges"},
        {at(0.2f, 0.1f), at(0.2f, 0.9f), at(0.8f, 0.5f), "equal u on the first edge"},
        // The upper half of a cell of a 5 x 5 grid: the samples of its left
        // edge lie straight below the third corner.
        {at(0.4f, 0.2f), at(0.6f, 0.4f), at(0.4f, 0.4f), "third corner above the first"},
        {at(0.2f, 0.1f), at(0.2000001f, 0.9f), at(0.8f, 0.5f), "first edge upright but for rounding"},
    };
    const int side = 512;
    for (const auto& t : triangles) {
        const std::vector<Sample> samples = walk(t.a, t.b, t.c, side, side);
        ASSERT_FALSE(samples.empty()) << t.what;
        // Each sample's position is its own point, in its own texel (give or
        // take rounding); one that is not a number is off too.
        const auto off = [](float position, int texel) {
            return !(std::fabs(position * (side - 1) - texel - 0.5f) <= 0.6f);
        };
        for (const Sample& s : samples) {
            if (off(s.position.x, s.texel.x) || off(s.position.y, s.texel.y) ||
                !(std::fabs(s.position.z - 7) <= 1e-4f)) {
                ADD_FAILURE() << t.what << ": texel " << s.texel.x << ", " << s.texel.y << " lit at " << s.position.x
                              << ", " << s.position.y << ", " << s.position.z;
                break;
            }
        }
        const float u = (t.a.uv.x + t.b.uv.x + t.c.uv.x) / 3, v = (t.a.uv.y + t.b.uv.y + t.c.uv.y) / 3;
        const FloatVector3d inside = posOnTri(t.a, t.b, t.c, u, v);
        EXPECT_NEAR(inside.x, u, 1e-4f) << t.what;
        EXPECT_NEAR(inside.y, v, 1e-4f) << t.what;
        const FloatVector3d normal = normalOnTri(t.a, t.b, t.c, u, v);
        EXPECT_NEAR(normal.x, u, 1e-4f) << t.what;
        // The third corner itself gives its own value.
        const FloatVector3d third = posOnTri(t.a, t.b, t.c, t.c.uv.x, t.c.uv.y);
        EXPECT_EQ(third.x, t.c.pos.x) << t.what;
        EXPECT_EQ(third.y, t.c.pos.y) << t.what;
    }
}

TEST(LightmapFilter, UniformImagesKeepTheirInteriorAndLoseTheirEdges) {
    const int width = 8, height = 6;
    for (int bytes : {1, 3})
        for (int value : {255, 1}) {
            std::vector<unsigned char> image(width * height * bytes, static_cast<unsigned char>(value));
            bytes == 1 ? postprocessShadow(image.data(), width, height) : postprocess(image.data(), width, height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const int edges = (x == 0 || x == width - 1) + (y == 0 || y == height - 1);
                    // 255 loses one per edge it lies on; 1 becomes 0 on any edge.
                    const int expected = value == 255 ? 255 - edges : (edges ? 0 : 1);
                    for (int b = 0; b < bytes; ++b)
                        EXPECT_EQ(image[(y * width + x) * bytes + b], expected)
                            << bytes << "-byte " << value << " at " << x << "," << y;
                }
        }
}

TEST(LightmapFilter, OneWrittenTexelFillsItsColumnAndTheOneLeftOfItDownwards) {
    const int width = 7, height = 6, column = 3, row = 2;
    std::vector<unsigned char> image(width * height, 0);
    image[row * width + column] = 200;
    fillEmptyTexels(image.data(), width, height, 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool filled = y >= row && (x == column || x == column - 1);
            EXPECT_EQ(image[y * width + x], filled ? 200 : 0) << x << "," << y;
        }
}

TEST(LightmapFilter, OneByteAndThreeByteImagesGiveEqualResults) {
    const int width = 9, height = 8;
    std::vector<unsigned char> grey(width * height), rgb(width * height * 3);
    for (int i = 0; i < width * height; ++i) {
        // Empty texels among written ones, so that the fills take part.
        const unsigned char value = i % 5 == 0 ? 0 : static_cast<unsigned char>(i * 37 % 251 + 1);
        grey[i] = value;
        rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = value;
    }
    postprocessShadow(grey.data(), width, height);
    postprocess(rgb.data(), width, height);
    for (int i = 0; i < width * height; ++i)
        for (int b = 0; b < 3; ++b) ASSERT_EQ(rgb[i * 3 + b], grey[i]) << "texel " << i;
}

TEST(LightmapLighting, PointLightsByDistanceAndFalloff) {
    leveltest::CurrentLevel l;
    EXPECT_EQ(litTexel(), std::vector<int>({1, 1, 1})) << "no lights";

    Light* lamp = light(l.scene, "lamp", FloatVector3d(0, 50, 0));
    const struct {
        float height, start, stop;
        int expected;
        const char* what;
    } cases[] = {
        {50, 60, 100, 255, "closer than the falloff's start"},
        {50, 0, 100, 127, "halfway through the falloff"},
        {100, 0, 100, 1, "at the falloff's stop"},
        {150, 0, 100, 1, "beyond the falloff's stop"},
        {5, 10, 10, 255, "a range without length, before its start"},
        {10, 10, 10, 1, "a range without length, at its start"},
        {20, 10, 5, 1, "a reversed range, past its start"},
    };
    for (const auto& c : cases) {
        lamp->pos = FloatVector3d(0, c.height, 0);
        lamp->falloffStart = c.start;
        lamp->falloffStop = c.stop;
        EXPECT_EQ(litTexel(), std::vector<int>(3, c.expected)) << c.what;
    }

    // The light's intensity does not enter the bake; its colour does, and sums stop at 255.
    lamp->pos = FloatVector3d(0, 50, 0);
    lamp->falloffStart = 0;
    lamp->falloffStop = 100;
    lamp->intensity = 5;
    EXPECT_EQ(litTexel(), std::vector<int>(3, 127)) << "intensity";
    lamp->pos = FloatVector3d(0, -50, 0);
    EXPECT_EQ(litTexel(), std::vector<int>(3, 1)) << "a light behind the surface adds nothing";
    lamp->pos = FloatVector3d(0, 50, 0);
    lamp->color = FloatVector3d(1, 0.5f, -1);
    EXPECT_EQ(litTexel(), std::vector<int>({127, 63, 1})) << "colour; a negative channel gives nothing";
    light(l.scene, "second", FloatVector3d(0, 20, 0));  // 0.8 of white
    EXPECT_EQ(litTexel(), std::vector<int>({255, 255, 76})) << "two lights";
}

TEST(LightmapLighting, SpotLightsReachOnlyInsideHalfTheirCone) {
    leveltest::CurrentLevel l;
    // Pointing straight down (pitch -90) from 10 above, reaching far.
    Light* spot = light(l.scene, "spot", FloatVector3d(0, 10, 0), true);
    spot->rot = FloatVector3d(-90, 0, 0);
    spot->falloffStart = 1000;
    spot->falloffStop = 2000;
    const struct {
        float degreesOffAxis;
        bool lit;
    } cases[] = {{0, true}, {20, true}, {29, true}, {30.5f, false}, {45, false}, {80, false}};
    for (const auto& c : cases) {
        const float x = 10 * std::tan(c.degreesOffAxis * 3.14159265f / 180);
        // The surface faces the light, so only the cone decides.
        const FloatVector3d normal = (spot->pos - FloatVector3d(x, 0, 0)).normalized();
        const int red = litTexel(FloatVector3d(x, 0, 0), normal)[0];
        if (c.lit)
            EXPECT_GT(red, 1) << c.degreesOffAxis;
        else
            EXPECT_EQ(red, 1) << c.degreesOffAxis;
    }
    EXPECT_EQ(litTexel()[0], 255) << "on the axis the whole diffuse term";
    // spread 2: the term falls with cos(angle)^(2/10).
    const float angle = 20 * 3.14159265f / 180, x = 10 * std::tan(angle);
    const int red = litTexel(FloatVector3d(x, 0, 0), (spot->pos - FloatVector3d(x, 0, 0)).normalized())[0];
    EXPECT_NEAR(red, 255 * std::pow(std::cos(angle), 0.2f), 1.0f);
}

TEST(LightmapShadow, OccludersAreTheVisibleMeshesInReachWithTrianglesFacingTheLight) {
    leveltest::CurrentLevel l;
    Light* lamp = light(l.scene, "lamp", FloatVector3d(0, 20, 0));
    mesh(l.scene, "floor", square(0, 10));
    Object* roof = mesh(l.scene, "roof", square(10, 2));
    Object* hidden = mesh(l.scene, "hidden", square(12, 2));
    hidden->visible = false;
    // Its box is 2 across; its position 150 away: not within 100 + its diagonal.
    mesh(l.scene, "far", square(0, 1), FloatVector3d(150, 20, 0));
    // Just within reach: 102.5 away, its diagonal about 2.83.
    Object* near = mesh(l.scene, "near", square(0, 1), FloatVector3d(102, 10, 0));
    Object* away = mesh(l.scene, "away", square(5, 2, FloatVector3d(0, -1, 0)));
    Object* box = mesh(l.scene, "box", cube(FloatVector3d(0, 5, 0), 1));

    genOptiList(*lamp, "floor");
    ASSERT_EQ(objOptiListCnt, 4);
    const Object* expected[] = {roof, near, away, box};
    const int counts[] = {6, 6, 0, 6};  // of the box only the top faces the light
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(objOptiList[k], expected[k]) << k;
        EXPECT_EQ(vertOptiListCnt[k], counts[k]) << objOptiList[k]->name;
        EXPECT_EQ(static_cast<int>(vertOptiList[k].size()), vertOptiListCnt[k]);
    }
    EXPECT_EQ(vertOptiList[0][1].pos.y, 10) << "world-space corners";
    releaseOptiList();
    EXPECT_EQ(objOptiListCnt, 0);
    EXPECT_TRUE(objOptiList.empty() && vertOptiList.empty() && vertOptiListCnt.empty());
}

TEST(LightmapShadow, RaysAreBlockedOnlyBetweenThePointAndTheLight) {
    leveltest::CurrentLevel l;
    Light* lamp = light(l.scene, "lamp", FloatVector3d(0, 20, 0));
    Object* floor = mesh(l.scene, "floor", square(0, 10));
    Object* roof = mesh(l.scene, "roof", square(10, 2));
    genOptiList(*lamp, floor->name);
    EXPECT_EQ(getShadowOcclusion(*lamp, FloatVector3d(0, 0, 0)), 0) << "under the roof";
    EXPECT_EQ(getShadowOcclusion(*lamp, FloatVector3d(1.5f, 0, -1)), 0) << "under the roof, off centre";
    EXPECT_EQ(getShadowOcclusion(*lamp, FloatVector3d(8, 0, 8)), 1) << "beside the roof";
    lamp->pos = FloatVector3d(0, 10, 0);
    EXPECT_EQ(getShadowOcclusion(*lamp, FloatVector3d(0, 0, 0)), 1) << "a hit at the light's own distance";
    lamp->pos = FloatVector3d(0, 5, 0);
    EXPECT_EQ(getShadowOcclusion(*lamp, FloatVector3d(0, 0, 0)), 1) << "the roof beyond the light";
    releaseOptiList();

    // A roof hidden, or the baked mesh itself, casts nothing.
    lamp->pos = FloatVector3d(0, 20, 0);
    genOptiList(*lamp, roof->name);
    EXPECT_EQ(getShadowOcclusion(*lamp, FloatVector3d(0, 0, 0)), 1) << "the baked mesh";
    roof->visible = false;
    genOptiList(*lamp, floor->name);
    EXPECT_EQ(getShadowOcclusion(*lamp, FloatVector3d(0, 0, 0)), 1) << "a hidden mesh";
    releaseOptiList();
}

// What a shadow ray finds, by the rule itself: every listed triangle of every
// occluder whose box the ray passes, in list order.
float occlusionByEveryTriangle(const Light& light, const FloatVector3d& point) {
    const FloatVector3d toLight = light.pos - point, direction = toLight.normalized();
    for (int k = 0; k < objOptiListCnt; ++k) {
        if (!boxIntersect(*objOptiList[k], point, direction)) continue;
        for (int i = 0; i + 2 < vertOptiListCnt[k]; i += 3) {
            const float t =
                castRay(direction, point, vertOptiList[k][i], vertOptiList[k][i + 1], vertOptiList[k][i + 2]);
            if (t > 0 && toLight.magnitude() > t) return 0;
        }
    }
    return 1;
}

// The rays go through the occluders' tree, which must find what testing
// every listed triangle finds: also for rays that graze an edge, where the
// ray test lets a hit just outside the triangle count, and with a mesh whose
// box test fails although its triangles are hit (its box is stale).
TEST(LightmapShadow, TheOccludersTreeFindsWhatEveryTriangleFinds) {
    leveltest::CurrentLevel l;
    Light* lamp = light(l.scene, "lamp", FloatVector3d(3, 40, -2));
    mesh(l.scene, "floor", square(0, 30));
    unsigned state = 99;
    auto random = [&](float low, float high) {
        state = state * 1103515245u + 12345u;
        return low + (high - low) * static_cast<float>((state >> 8) & 0xffff) / 65535.0f;
    };
    for (int m = 0; m < 6; ++m) {
        // Loose triangles, some meshes under 24 corners and some over.
        std::vector<Vertex> corners;
        const int triangles = m % 2 ? 5 : 40;
        for (int t = 0; t < triangles; ++t) {
            const FloatVector3d centre(random(-15, 15), random(5, 30), random(-15, 15));
            for (int k = 0; k < 3; ++k)
                corners.push_back(corner(centre + FloatVector3d(random(-4, 4), random(-1, 1), random(-4, 4)), 0, 0));
        }
        mesh(l.scene, ("occluder" + std::to_string(m)).c_str(), corners);
    }
    Object* stale = mesh(l.scene, "stale", cube(FloatVector3d(0, 20, 0), 2));
    stale->getVertex(0);                   // its world corners as it stands
    stale->pos = FloatVector3d(40, 0, 0);  // its box moves, its world corners stay until the next update
    genOptiList(*lamp, "floor");
    ASSERT_GT(objOptiListCnt, 6);

    int shadowed = 0, grazing = 0, tried = 0;
    auto check = [&](const FloatVector3d& point) {
        const float expected = occlusionByEveryTriangle(*lamp, point);
        EXPECT_EQ(getShadowOcclusion(*lamp, point), expected) << point.x << " " << point.y << " " << point.z;
        shadowed += expected == 0;
        ++tried;
    };
    for (int k = 0; k < 400; ++k) check(FloatVector3d(random(-30, 30), 0, random(-30, 30)));
    // Rays through points at and just beside the listed triangles' edges.
    for (int k = 0; k < objOptiListCnt; ++k)
        for (int i = 0; i + 2 < vertOptiListCnt[k]; i += 3) {
            const FloatVector3d a = vertOptiList[k][i].pos, b = vertOptiList[k][i + 1].pos,
                                c = vertOptiList[k][i + 2].pos;
            const FloatVector3d n = math.crossProduct(b - a, c - a).normalized();
            const FloatVector3d out = math.crossProduct(b - a, n).normalized() * (b - a).magnitude();
            for (float share : {0.0f, 0.0003f, 0.0006f, 0.0007f, -0.0003f}) {
                const FloatVector3d edgePoint = a + (b - a) * random(0.1f, 0.9f) + out * share;
                const FloatVector3d point = lamp->pos + (edgePoint - lamp->pos) * 1.5f;
                const int before = shadowed;
                check(point);
                grazing += shadowed > before && share != 0;
            }
        }
    releaseOptiList();
    EXPECT_GT(shadowed, 20) << "of " << tried;
    EXPECT_GT(grazing, 0) << "no ray passed beside an edge and still hit";
}

TEST(LightmapShadow, OnlyMeshesOf24VerticesOrMoreTakeTheBoxTest) {
    leveltest::CurrentLevel l;
    Object* quad = mesh(l.scene, "quad", square(10, 2));
    Object* box = mesh(l.scene, "box", cube(FloatVector3d(0, 10, 0), 1));
    box->pos = FloatVector3d(5, 0, 0);  // the box test follows the mesh's own transform
    const FloatVector3d up(0, 1, 0), down(0, -1, 0);
    EXPECT_TRUE(boxIntersect(*quad, FloatVector3d(50, 0, 50), up)) << "a quad always passes";
    EXPECT_TRUE(boxIntersect(*box, FloatVector3d(5, 0, 0), up));
    EXPECT_TRUE(boxIntersect(*box, FloatVector3d(5, 50, 0), down));
    EXPECT_FALSE(boxIntersect(*box, FloatVector3d(0, 0, 0), up)) << "where the box stood before it moved";
    EXPECT_FALSE(boxIntersect(*box, FloatVector3d(5, 0, 0), down)) << "pointing away";
}

TEST(LightmapShadow, TheMaskLookupBlendsNeighboursAndAppliesTheUmbra) {
    leveltest::CurrentLevel l;
    Light* lamp = light(l.scene, "lamp", FloatVector3d(0, 20, 0));
    const int width = 16, maskWidth = 4, maskHeight = 4;
    ShadowMasks masks(1);
    masks[0].assign(maskWidth * maskHeight, 1);
    lamp->umbra = 0.5f;
    EXPECT_FLOAT_EQ(getShadowOcclusion(0, IntVector2d{5, 6}, width, masks), 0.5f + 0.5f / 255);
    masks[0].assign(maskWidth * maskHeight, 255);
    EXPECT_FLOAT_EQ(getShadowOcclusion(0, IntVector2d{5, 6}, width, masks), 1);
    // Half the mask dark: a texel a quarter of the way from a lit to a dark mask column.
    for (int y = 0; y < maskHeight; ++y) masks[0][y * maskWidth + 2] = masks[0][y * maskWidth + 3] = 0;
    lamp->umbra = 0;
    EXPECT_FLOAT_EQ(getShadowOcclusion(0, IntVector2d{5, 6}, width, masks), 0.75f);
    // The last texels read the last mask column and row for the ones past it.
    EXPECT_FLOAT_EQ(getShadowOcclusion(0, IntVector2d{15, 15}, width, masks), 0);
    lamp->umbra = 1;
    EXPECT_FLOAT_EQ(getShadowOcclusion(0, IntVector2d{15, 15}, width, masks), 1);
}

TEST(LightmapBake, AnOccluderDarkensThePatchUnderItUnlessTheUmbraIsOne) {
    leveltest::CurrentLevel l;
    Light* lamp = light(l.scene, "lamp", FloatVector3d(0, 20, 0));
    lamp->falloffStop = 1000;
    lamp->shadow = true;
    Object* floor = mesh(l.scene, "floor", square(0, 10));
    // Its shadow covers the floor's middle 12 x 12.
    const int side = 64;
    auto red = [&](const Array<unsigned char>& image, int x, int y) { return int(image[(y * side + x) * 3]); };

    const Array<unsigned char> open = bakeLightmap(*floor, side, side);
    ASSERT_EQ(open.size(), static_cast<size_t>(side * side * 3));
    Object* roof = mesh(l.scene, "roof", square(10, 3));
    lamp->umbra = 0;
    const Array<unsigned char> shaded = bakeLightmap(*floor, side, side);
    EXPECT_GT(red(open, 32, 32), 200);
    EXPECT_EQ(red(shaded, 32, 32), 1) << "under the roof";
    EXPECT_NEAR(red(shaded, 4, 4), red(open, 4, 4), 1) << "far from the roof";
    lamp->umbra = 0.5f;
    EXPECT_NEAR(red(bakeLightmap(*floor, side, side), 32, 32), red(open, 32, 32) / 2, 1) << "umbra 0.5";
    lamp->umbra = 1;
    EXPECT_EQ(bakeLightmap(*floor, side, side), open) << "umbra 1";
    // Baking the roof: nothing shadows it, not even the floor below.
    lamp->umbra = 0;
    const Array<unsigned char> top = bakeLightmap(*roof, side, side);
    EXPECT_GT(red(top, 32, 32), 200);
}

// The rows are baked on several threads; the image is the one a single
// thread bakes, byte for byte, also where triangles overlap in the lightmap
// (the later one's value stays) and for sides that do not split evenly.
TEST(LightmapBake, AnyNumberOfThreadsBakesTheSameImage) {
    leveltest::CurrentLevel l;
    Light* lamp = light(l.scene, "lamp", FloatVector3d(2, 20, 1));
    lamp->falloffStop = 1000;
    lamp->shadow = true;
    lamp->umbra = 0.2f;
    light(l.scene, "fill", FloatVector3d(-5, 8, 3))->falloffStop = 50;
    std::vector<Vertex> corners = square(0, 10);
    // A tilted triangle laid over the square's lightmap a second time.
    corners.push_back(corner(FloatVector3d(-10, 0, -10), 0.1f, 0.2f, FloatVector3d(0.3f, 1, 0)));
    corners.push_back(corner(FloatVector3d(10, 3, -10), 0.9f, 0.3f, FloatVector3d(0, 1, 0.2f)));
    corners.push_back(corner(FloatVector3d(0, 1, 10), 0.4f, 0.95f, FloatVector3d(-0.2f, 1, 0)));
    Object* floor = mesh(l.scene, "floor", corners);
    mesh(l.scene, "roof", square(10, 3));
    mesh(l.scene, "box", cube(FloatVector3d(-4, 3, 4), 1.5f));
    for (const auto& side : {std::make_pair(64, 64), std::make_pair(104, 40)}) {
        const Array<unsigned char> one = bakeLightmap(*floor, side.first, side.second, 1);
        ASSERT_FALSE(one.empty());
        for (int threads : {2, 7}) EXPECT_EQ(bakeLightmap(*floor, side.first, side.second, threads), one) << threads;
    }
}

TEST(LightmapBake, SidesOutside8To4096AndTrailingCornersBakeNothing) {
    leveltest::CurrentLevel l;
    std::vector<Vertex> corners = square(0, 10);
    corners.push_back(corners[0]);  // a partial triple after the last triangle
    Object* floor = mesh(l.scene, "floor", corners);
    EXPECT_TRUE(bakeLightmap(*floor, 4, 64).empty());
    EXPECT_TRUE(bakeLightmap(*floor, 64, 0).empty());
    EXPECT_TRUE(bakeLightmap(*floor, 8192, 64).empty());
    const Array<unsigned char> image = bakeLightmap(*floor, 8, 8);
    ASSERT_EQ(image.size(), 8u * 8 * 3);
    EXPECT_EQ(image[(3 * 8 + 3) * 3], 1) << "no lights";
}

TEST(LightmapFile, NamedAfterTheLevelFileAndTheMesh) {
    leveltest::CurrentLevel l;
    Path absolute;
    absolute.setAbsolute("/data/castle.kxl");
    const struct {
        Path level;
        const char* mesh;
        const char* expected;
    } cases[] = {
        {Path("levels/castle.kxl"), "wall", "levels/castle_wall.bmp"},
        {Path("levels/act.2/castle.kxl"), "wall", "levels/act.2/castle_wall.bmp"},
        {Path("../x.kxl"), "wall", "../x_wall.bmp"},
        {Path(), "wall", "_wall.bmp"},
        {absolute, "wall", "_wall.bmp"},
        {Path("castle.kxl"), "../../etc/x", "castle_.._.._etc_x.bmp"},
        {Path("castle.kxl"), "a\\b\nc\x7f", "castle_a_b_c_.bmp"},
        {Path("castle.kxl"), "Tür 2.0", "castle_Tür 2.0.bmp"},
    };
    for (const auto& c : cases) {
        l.scene.path = c.level;
        EXPECT_EQ(lightmapFileName(c.mesh), c.expected) << c.mesh;
    }
}
