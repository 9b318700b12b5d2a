// The script and debug shapes, curves and instances as OpenGL sees them:
// their geometry through feedback mode, and coverage in the window's pixels.

#include <gtest/gtest.h>
#include "gl.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "BoxObject.hpp"
#include "Polygon2d.hpp"
#include "SphereObject.hpp"
#include "camera.hpp"
#include "circle.hpp"
#include "conf.hpp"
#include "curve.hpp"
#include "disk.hpp"
#include "draw.hpp"
#include "drawList.hpp"
#include "feedback_gl_support.hpp"
#include "instance.hpp"
#include "level.hpp"
#include "line2d.hpp"
#include "overlay_gl_support.hpp"
#include "point.hpp"
#include "rift.hpp"
#include "scene_test_support.hpp"

using feedbackgl::Primitives;
using feedbackgl::WindowPoint;

namespace {

const float eps = 1e-3f;

void clearWindow() {
    glViewport(0, 0, overlaygl::windowWidth, overlaygl::windowHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Four units across the window's width, three up its height.
    glOrtho(-2, 2, -1.5, 1.5, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

bool lit(overlaygl::Rgb p) { return p.r + p.g + p.b > 0; }

// An orthographic volume over the whole window, z from -10 to 10.
struct Volume {
    float left = -1, right = 1, bottom = -1, top = 1;
};

// What the drawing sends in that volume with an identity model-view matrix.
Primitives feedback(const std::function<void()>& drawing, Volume v = Volume()) {
    glViewport(0, 0, overlaygl::windowWidth, overlaygl::windowHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(v.left, v.right, v.bottom, v.top, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return feedbackgl::feedback(drawing);
}

// A window point of feedback back in the volume's coordinates.
FloatVector3d inVolume(const WindowPoint& p, Volume v = Volume()) {
    return FloatVector3d(v.left + p.x / overlaygl::windowWidth * (v.right - v.left),
                         v.bottom + p.y / overlaygl::windowHeight * (v.top - v.bottom),
                         10 - 20 * p.z);  // window depth 0 is z = 10, depth 1 is z = -10
}

bool nothing(const Primitives& p) { return p.polygons + p.lines + p.points == 0; }

const Volume twoWide{-2, 2, -2, 2};

// The window pixel (from the top) of a point of the volume clearWindow sets.
int column(float x) { return static_cast<int>((x + 2) / 4 * overlaygl::windowWidth); }
int row(float y) { return static_cast<int>((1.5f - y) / 3 * overlaygl::windowHeight); }

// Settings of their own, so that percent coordinates know the window.
struct Settings {
    Conf settings;
    Conf* saved = conf;
    Settings() { conf = &settings; }
    ~Settings() { conf = saved; }
};

}  // namespace

TEST(ShapesGl, BoxCoversItsCubeWithoutRotationAndOnlyOnceScaled) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    Box box;
    clearWindow();
    box.draw();  // a box made by name has no size yet
    EXPECT_EQ(overlaygl::countPixels(0, 0, 799, 599, lit), 0);

    // Seen from outside every face is wound counter-clockwise: with back faces
    // culled the cube still covers -1 to 1.
    box.scale = FloatVector3d(1, 1, 1);
    clearWindow();
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    box.draw();
    glDisable(GL_CULL_FACE);
    EXPECT_TRUE(lit(overlaygl::pixel(400, 300)));
    EXPECT_TRUE(lit(overlaygl::pixel(column(-0.9f), row(0.9f))));
    EXPECT_FALSE(lit(overlaygl::pixel(column(1.1f), row(0))));
    EXPECT_FALSE(lit(overlaygl::pixel(column(0), row(-1.1f))));

    EXPECT_EQ(feedback([&] { box.draw(); }).triangles, 6 * 2);
    box.visible = false;
    EXPECT_TRUE(nothing(feedback([&] { box.draw(); })));
}

TEST(ShapesGl, SphereQuadsFollowDetailAndExtent) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    Sphere sphere;
    Primitives whole = feedback([&] { sphere.draw(); }, twoWide);
    const int twice = 2, trianglesPerQuad = 2;
    EXPECT_EQ(whole.triangles, 16 * 16 * twice * trianglesPerQuad);
    sphere.doubleSided = false;
    EXPECT_EQ(feedback([&] { sphere.draw(); }, twoWide).triangles, 16 * 16 * trianglesPerQuad);

    // Theta 180 and phi 90: the quarter with z >= 0 and y >= 0. Seen along -z
    // only the y >= 0 half of the window's picture shows, and every quad's
    // depth is in front of the centre.
    sphere.extent = FloatVector2d(180, 90);
    sphere.doubleSided = true;
    Primitives quarter = feedback([&] { sphere.draw(); }, twoWide);
    ASSERT_GT(quarter.triangles, 0);
    for (const WindowPoint& corner : quarter.corners) {
        FloatVector3d v = inVolume(corner, twoWide);
        EXPECT_GE(v.y, -eps);
        EXPECT_GE(v.z, -eps);
    }

    // A fractional detail draws whole steps only; detail below 1 nothing.
    sphere.extent = FloatVector2d(360, 180);
    sphere.detail = FloatVector2d(4.5f, 2);
    EXPECT_EQ(feedback([&] { sphere.draw(); }, twoWide).triangles, 4 * 2 * twice * trianglesPerQuad);
    sphere.detail = FloatVector2d(0.5f, 16);
    EXPECT_EQ(feedback([&] { sphere.draw(); }, twoWide).triangles, 0);
}

TEST(ShapesGl, DiskFanInTheXzPlane) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    Disk disk;
    disk.detail = FloatVector2d(4, 99);       // v plays no part
    disk.rotation = FloatVector3d(90, 0, 0);  // the xz plane turned to face the viewer
    Primitives fan = feedback([&] { disk.draw(); }, twoWide);
    EXPECT_EQ(fan.triangles, 8);
    disk.doubleSided = false;
    fan = feedback([&] { disk.draw(); }, twoWide);
    ASSERT_EQ(fan.triangles, 4);
    float right = -9, top = -9;
    for (const WindowPoint& corner : fan.corners) {
        FloatVector3d v = inVolume(corner, twoWide);
        right = std::max(right, v.x);
        top = std::max(top, v.y);
    }
    EXPECT_NEAR(right, 1, eps);
    EXPECT_NEAR(top, 1, eps);
}

// A sphere and a disk look the same whatever the drawing before them left on
// (lighting, a texture, no blending) as after plain drawing: translucent.
TEST(ShapesGl, SphereAndDiskLookTheSameAfterAnyDrawing) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    Sphere sphere;
    Disk disk;
    disk.rotation = FloatVector3d(90, 0, 0);
    const struct {
        const char* shape;
        std::function<void()> draw;
    } cases[] = {{"sphere", [&] { sphere.draw(); }}, {"disk", [&] { disk.draw(); }}};
    GLuint red = 0;
    glGenTextures(1, &red);
    glBindTexture(GL_TEXTURE_2D, red);
    const GLubyte texel[4] = {255, 0, 0, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // The centre pixel over a green background, after the state the set-up leaves.
    const auto centre = [](const std::function<void()>& setUp, const std::function<void()>& draw) {
        clearWindow();
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 1);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        setUp();
        draw();
        return overlaygl::pixel(400, 300);
    };
    for (const auto& c : cases) {
        const overlaygl::Rgb plain = centre([] { glEnable(GL_BLEND); }, c.draw);
        EXPECT_GT(plain.g, 0) << c.shape << ": the background shows through";
        const overlaygl::Rgb after = centre(
            [] {
                glEnable(GL_LIGHTING);
                glEnable(GL_TEXTURE_2D);
            },
            c.draw);
        EXPECT_EQ(after.r, plain.r) << c.shape;
        EXPECT_EQ(after.g, plain.g) << c.shape;
        EXPECT_EQ(after.b, plain.b) << c.shape;
    }
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &red);
}

TEST(ShapesGl, OverlayLinesCirclesAndPolygons) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    Settings s;

    // In percent, x and dx scale by the window width, y and dy by its height.
    Line2d line;
    line.start = FloatVector3d(0.5f, 0.5f, 0);
    line.direction = FloatVector3d(0.25f, 0, 0);
    line.percent = true;
    const Volume window{0, 1024, 0, 768};
    Primitives drawn = feedback([&] { line.draw(); }, window);
    ASSERT_EQ(drawn.lines, 1);
    FloatVector3d from = inVolume(drawn.lineEnds[0], window), to = inVolume(drawn.lineEnds[1], window);
    EXPECT_NEAR(from.x, 512, 0.5f);
    EXPECT_NEAR(from.y, 384, 0.5f);
    EXPECT_NEAR(to.x, 768, 0.5f);
    EXPECT_NEAR(to.y, 384, 0.5f);
    line.visible = false;
    EXPECT_TRUE(nothing(feedback([&] { line.draw(); }, window)));

    // Twenty ring segments at z = 1 around the centre, then the extra segment,
    // moved and scaled like the ring: (100, 100) becomes (1100, 1100).
    Circle circle;
    circle.position = FloatVector3d(100, 100, 0);
    circle.radius = FloatVector2d(10, 10);
    const Volume large{0, 1600, 0, 1600};
    drawn = feedback([&] { circle.draw(); }, large);
    ASSERT_EQ(drawn.lines, 21);
    for (int k = 0; k < 40; ++k) {
        FloatVector3d v = inVolume(drawn.lineEnds[k], large);
        EXPECT_NEAR(std::hypot(v.x - 100, v.y - 100), 10, 0.1f);
        EXPECT_NEAR(v.z, 1, eps);
    }
    EXPECT_NEAR(inVolume(drawn.lineEnds[0], large).x, 110, 0.1f);
    EXPECT_NEAR(inVolume(drawn.lineEnds[40], large).x, 1100, 0.5f);
    EXPECT_NEAR(inVolume(drawn.lineEnds[41], large).y, 1200, 0.5f);

    // Filled mode: every complete group of three points, stippled.
    Polygon2d polygon;
    for (int k = 0; k < 7; ++k) polygon.addVertex(FloatVector3d(k * 0.1f, (k % 2) * 0.5f, 0));
    EXPECT_EQ(feedback([&] { polygon.draw(); }).triangles, 2);
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_STIPPLE));
    GLubyte pattern[128];
    glGetPolygonStipple(pattern);
    EXPECT_EQ(pattern[0], 0xAA);
    EXPECT_EQ(pattern[3], 0xAA);
    EXPECT_EQ(pattern[4], 0x55);
    EXPECT_EQ(pattern[127], 0x55);
    // The point list records its source and shows nothing but its point size.
    Array<Vertex> vertices(3);
    polygon.pointSize = 10;
    polygon.addPointVertexList(&vertices);
    EXPECT_TRUE(nothing(feedback([&] { polygon.draw(); })));
    GLfloat size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 10);
    EXPECT_EQ(polygon.sourceVertices, &vertices);
}

TEST(ShapesGl, LinesAndPointsDrawWhateverTheirFlagSays) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    Line3d line;
    line.start = FloatVector3d(-0.5f, 0, 0);
    line.direction = FloatVector3d(1, 0.5f, 0);
    line.visible = false;
    Primitives drawn = feedback([&] { line.draw(); });
    ASSERT_EQ(drawn.lines, 1);
    EXPECT_NEAR(inVolume(drawn.lineEnds[1]).x, 0.5f, eps);
    EXPECT_NEAR(inVolume(drawn.lineEnds[1]).y, 0.5f, eps);

    Point3d point;
    point.size = 4;
    point.visible = false;
    EXPECT_EQ(feedback([&] { point.draw(); }).points, 1);
    GLfloat size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 4);
}

TEST(ShapesGl, CurveDrawingsClosingSegmentAndScale) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    Curve curve;
    curve.points = {FloatVector3d(0, 0, 0), FloatVector3d(1, 0, 0), FloatVector3d(1, 1, 0)};
    curve.closed = true;
    curve.scale = FloatVector3d(2, 2, 2);
    const Volume fourWide{-4, 4, -4, 4};
    Primitives drawn = feedback([&] { curve.draw(); }, fourWide);
    ASSERT_EQ(drawn.lines, 3);
    EXPECT_NEAR(inVolume(drawn.lineEnds[3], fourWide).x, 2, eps);  // the path doubled
    EXPECT_NEAR(inVolume(drawn.lineEnds[3], fourWide).y, 2, eps);
    EXPECT_NEAR(inVolume(drawn.lineEnds[5], fourWide).x, 0, eps);  // back to the first point

    // The raw drawing: no closing segment and the axis cross, clipped here to
    // the volume but all three of its lines present.
    EXPECT_EQ(feedback([&] { curve.drawRaw(); }, fourWide).lines, 2 + 3);

    curve.drawn = 0;
    EXPECT_TRUE(nothing(feedback([&] { curve.draw(); })));
    EXPECT_TRUE(nothing(feedback([&] { curve.drawRaw(); })));
}

// The current level for a test, with non-static square meshes of the test's own.
struct MeshScene {
    Settings s;
    Level scene;
    Level* savedLevel = level;
    scenetest::SceneElements elements{scene.sceneGraph};
    MeshScene() { level = &scene; }
    ~MeshScene() {
        scene.nonstaticObjects.clear();  // the meshes are the test's, not the level's
        level = savedLevel;
    }
    // A square of that half side round its origin at pos, facing +z.
    Object* square(FloatVector3d pos, float half) {
        Object* mesh = elements.mesh(nullptr, pos);
        const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            Vertex v;
            v.pos = FloatVector3d(c[0] * half, c[1] * half, 0);
            mesh->addVertex(v);
        }
        mesh->vertices.front().marker = 3;  // one run of triangles
        mesh->vertices.back().marker = 1;
        mesh->setVertexCount(6);
        scene.nonstaticObjects.push_back(mesh);
        return mesh;
    }
};

TEST(ShapesGl, InstanceDrawsItsCopyAtTheOverride) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    MeshScene m;
    Settings& s = m.s;
    Level& scene = m.scene;
    scenetest::SceneElements& elements = m.elements;
    Object* mesh = m.square(FloatVector3d(-1, 0, 0), 0.2f);
    mesh->name = "cube";
    scene.objectMap["cube"] = mesh;

    Instance* instance = new Instance;
    instance->name = "copy";
    scene.instances.push_back(instance);
    elements.hang(nullptr, OBJECT_INSTANCE, instance);

    auto frame = [] {
        clearWindow();
        glColor4f(1, 1, 1, 1);
        buildNonstaticList();
        drawNonstaticList();
    };
    // Unlinked: the mesh alone.
    frame();
    EXPECT_TRUE(lit(overlaygl::pixel(column(-1), row(0))));
    EXPECT_FALSE(lit(overlaygl::pixel(column(1), row(0))));

    instance->link("cube");
    instance->overrides["pos"]->value = FloatVector3d(1, 0, 0);
    instance->overrides["pos"]->enabled = true;
    frame();
    EXPECT_TRUE(lit(overlaygl::pixel(column(-1), row(0))));
    EXPECT_TRUE(lit(overlaygl::pixel(column(1), row(0))));
    EXPECT_EQ(mesh->pos.x, -1);

    // With the switch off the copy falls onto the mesh itself.
    instance->overrides["pos"]->enabled = false;
    frame();
    EXPECT_TRUE(lit(overlaygl::pixel(column(-1), row(0))));
    EXPECT_FALSE(lit(overlaygl::pixel(column(1), row(0))));

    // Without the scene graph instances are not drawn.
    instance->overrides["pos"]->enabled = true;
    s.settings.sceneGraph = false;
    frame();
    EXPECT_FALSE(lit(overlaygl::pixel(column(1), row(0))));
}

// A mirror or water mesh of a level file is drawn by its own passes and never
// recorded for the non-static one: a copy of it has nothing to play.
TEST(ShapesGl, InstanceOfAnUnrecordedMeshLeavesNoGlError) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    MeshScene m;
    Level& scene = m.scene;
    Object* mesh = m.square(FloatVector3d(-1, 0, 0), 0.2f);
    mesh->name = "mirror";
    scene.objectMap["mirror"] = mesh;
    scene.nonstaticObjects.clear();
    scene.reflectiveObjects.push_back(mesh);

    Instance* instance = new Instance;
    instance->name = "copy";
    scene.instances.push_back(instance);
    m.elements.hang(nullptr, OBJECT_INSTANCE, instance);
    instance->link("mirror");

    while (glGetError() != GL_NO_ERROR) {}
    buildNonstaticList();
    drawNonstaticList();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    scene.reflectiveObjects.clear();
}

TEST(ShapesGl, LevelShowsMeshesInTheirMaterialColourFromItsCamera) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    MeshScene m;
    Level& scene = m.scene;
    Object* mesh = m.square(FloatVector3d(0, 0, 0), 1);
    Material red;
    red.diffuse = FloatVector4d(1, 0, 0, 1);
    scene.materials.pushBack(red);
    mesh->material = 0;
    // No headset: the eyes sit where the camera is, and a plain perspective.
    for (ovrPosef& pose : EyeRenderPose) pose = OVR::Posef();
    m.s.settings.widescreenOn = false;

    auto centre = [&](double cameraX) {
        scene.camera->pos = DoubleVector3d(cameraX, 0, 5);
        clearWindow();
        scene.camera->adjust();
        drawLevel();
        return overlaygl::pixel(overlaygl::windowWidth / 2, overlaygl::windowHeight / 2);
    };
    // In front of the camera, in its colour, toned no darker than half.
    overlaygl::Rgb seen = centre(0);
    EXPECT_GE(seen.r, 127);
    EXPECT_EQ(seen.g + seen.b, 0);
    // The camera moved aside: out of view.
    EXPECT_FALSE(lit(centre(50)));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}
