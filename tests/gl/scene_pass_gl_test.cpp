// The scene pass on Mesa: each mesh path of engine.optimize, the transparent
// pass after it, the frozen frustum and its debug view, and how often each
// path compiles its lists or fills its buffers.

#include <gtest/gtest.h>
#include "gl.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DrawMaterials.hpp"
#include "DrawModern.hpp"
#include "DrawVBO.hpp"
#include "SphereObject.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "draw.hpp"
#include "drawList.hpp"
#include "drawTransparent.hpp"
#include "drawing_scene_gl_support.hpp"
#include "feedback_gl_support.hpp"
#include "level_load_support.hpp"
#include "level_test_support.hpp"
#include "light.hpp"
#include "line.hpp"
#include "meshRecording.hpp"
#include "objects.hpp"
#include "overlay_gl_support.hpp"
#include "rift.hpp"
#include "shader.hpp"
#include "texture_image.hpp"

namespace {

using overlaygl::Rgb;

// A level seen from (0, 0, 5) down -z with a plain perspective; its meshes
// are squares facing the camera.
class ScenePassGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
        scene.reset(new overlaygl::DrawingScene);
        scene->plainView(DoubleVector3d(0, 0, 5));
        modernStaticBuilt = false;
    }
    void TearDown() override {
        if (!scene) return;
        scene.reset();
        glDisable(GL_BLEND);
        glDisable(GL_LIGHTING);
    }

    Level& current() { return scene->level(); }
    Camera& camera() { return *current().camera; }

    // A square of that half side at pos in a material of that colour, in the
    // lists the kind names.
    Object* square(FloatVector3d pos, float half, FloatVector4d colour, bool isStatic = false,
                   bool transparent = false) {
        Object* mesh = new Object;
        const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
        for (int k = 0; k < 6; ++k) {
            Vertex v;
            v.pos = FloatVector3d(corners[k][0] * half, corners[k][1] * half, 0);
            v.normal = FloatVector3d(0, 0, 1);
            v.marker = k == 0 ? 3 : k == 5 ? 1 : 0;
            mesh->addVertex(v);
        }
        mesh->setVertexCount(6);
        mesh->pos = pos;
        mesh->worldBox.minX = pos.x - half;
        mesh->worldBox.maxX = pos.x + half;
        mesh->worldBox.minY = pos.y - half;
        mesh->worldBox.maxY = pos.y + half;
        mesh->worldBox.minZ = mesh->worldBox.maxZ = pos.z;
        Material* material = new Material;
        material->diffuse = colour;
        current().materials.push_back(material);
        mesh->material = static_cast<int>(current().materials.size()) - 1;
        current().objects.push_back(mesh);
        if (transparent)
            current().transparentObjects.push_back(mesh);
        else if (isStatic)
            current().staticObjects.push_back(mesh);
        else
            current().nonstaticObjects.push_back(mesh);
        if (isStatic) mesh->flags |= OBJECT_FLAG_STATIC;
        if (transparent) mesh->flags |= OBJECT_FLAG_TRANSPARENT;  // as a level file marks it
        return mesh;
    }

    // One frame as the plain path draws a level without water: the scene
    // pass, then the frame's transparent call.
    void frame() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        camera().adjust();
        drawLevel();
        drawTransparent(0, true, true);
    }

    // The window pixel at a point of the plane z = 0, seen from the camera.
    Rgb at(float x, float y) { return scene->seenAt(x, y, 0); }

    std::unique_ptr<overlaygl::DrawingScene> scene;
};

bool red(Rgb p) { return p.r > 200 && p.g < 40 && p.b < 40; }
bool lit(Rgb p) { return p.r + p.g + p.b > 60; }

TEST_F(ScenePassGl, EveryPathDrawsTheMeshesAndTheRestAlways) {
    square(FloatVector3d(-1, 0, 0), 0.4f, FloatVector4d(1, 0, 0, 1), true);
    square(FloatVector3d(-1, 1, 0), 0.3f, FloatVector4d(1, 0, 0, 1));
    square(FloatVector3d(1, 0, 0), 0.4f, FloatVector4d(0, 0, 1, 0.5f), false, true);
    Line3d* line = new Line3d;
    line->start = FloatVector3d(-2, -1, 0);
    line->direction = FloatVector3d(4, 0, 0);
    line->thickness = 3;
    current().lines.push_back(line);
    Sphere* sphere = new Sphere;
    sphere->position = FloatVector3d(0, 1, 0);
    sphere->scale = FloatVector3d(0.3f, 0.3f, 0.3f);
    current().spheres.push_back(sphere);

    for (const char* mode : {"none", "list", "modern", "vbo", "foo"}) {
        SCOPED_TRACE(mode);
        scene->settings.optimize = mode;
        frame();
        bool meshes = std::string(mode) != "foo";
        EXPECT_EQ(red(at(-1, 0)), meshes) << "static mesh";
        EXPECT_EQ(red(at(-1, 1)), meshes) << "nonstatic mesh";
        EXPECT_TRUE(lit(at(0, -1))) << "line";
        EXPECT_TRUE(lit(at(0, 1))) << "sphere";
        Rgb transparent = at(1, 0);
        EXPECT_TRUE(transparent.b > 100 && transparent.b < 160) << transparent.b;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ScenePassGl, TransparentMeshIsBlendedOnce) {
    scene->settings.optimize = "modern";
    square(FloatVector3d(0, 0, -1), 1, FloatVector4d(0, 0, 1, 1));
    square(FloatVector3d(0, 0, 0), 0.5f, FloatVector4d(1, 0, 0, 0.5f), false, true);
    frame();
    Rgb p = at(0, 0);
    EXPECT_NEAR(p.r, 128, 3);
    EXPECT_EQ(p.g, 0);
    EXPECT_NEAR(p.b, 127, 3);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

// Which transparent meshes a call selects, and in what order it draws them.
TEST_F(ScenePassGl, TransparentSelection) {
    scene->settings.optimize = "none";
    Object* none = square(FloatVector3d(0, 0, 0), 0.2f, FloatVector4d(1, 0, 0, 0), false, true);
    Object* faint = square(FloatVector3d(0, 2, -2), 0.2f, FloatVector4d(0, 1, 0, 0.01f), false, true);
    Object* water = square(FloatVector3d(0, 3, 0), 0.2f, FloatVector4d(0, 0, 1, 0.5f), false, true);
    water->flags |= OBJECT_FLAG_WATER;
    Object* near = square(FloatVector3d(0, 2, 1), 0.2f, FloatVector4d(1, 1, 0, 0.5f), false, true);
    camera().adjust();
    camera().transform();
    feedbackgl::Primitives drawn = feedbackgl::feedback([&] { drawTransparent(0, true, true); });
    EXPECT_EQ(v, (Array<Object*>{faint, near}));
    ASSERT_EQ(drawn.polygons, 4);
    EXPECT_GT(drawn.corners.front().g, 0.9f) << "the farther mesh first";
    EXPECT_GT(drawn.corners.back().r, 0.9f);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));

    struct Split {
        float y;
        bool above;
        Array<Object*> selected;
    } splits[] = {{2, true, {faint, near}}, {2, false, {}}, {2.5f, false, {faint, near}}, {0, false, {}}};
    for (const Split& s : splits) {
        SCOPED_TRACE(s.y);
        drawTransparent(s.y, s.above, false);
        EXPECT_EQ(v, s.selected);
    }
    (void)none;
}

// Frozen, the frustum keeps culling by the view it had; the debug view shows its planes.
TEST_F(ScenePassGl, FrozenFrustumCullsByTheStoredView) {
    scene->settings.optimize = "modern";
    square(FloatVector3d(0, 0, 0), 0.5f, FloatVector4d(1, 0, 0, 1));
    Object* behind = square(FloatVector3d(0, 0, 10), 0.5f, FloatVector4d(1, 0, 0, 1));
    behind->rot = FloatVector3d(0, 180, 0);
    camera().freezeFrustum = true;
    frame();
    camera().rot = DoubleVector3d(0, 180, 0);
    frame();
    Rgb centre = overlaygl::pixel(overlaygl::windowWidth / 2, overlaygl::windowHeight / 2);
    EXPECT_FALSE(red(centre)) << "the square behind lies outside the frozen frustum";
    camera().freezeFrustum = false;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    frame();
    centre = overlaygl::pixel(overlaygl::windowWidth / 2, overlaygl::windowHeight / 2);
    EXPECT_TRUE(red(centre)) << "unfrozen, the square behind is in view";

    scene->settings.frustumDebug = true;
    camera().freezeFrustum = true;
    camera().adjust();
    camera().transform();
    feedbackgl::Primitives markers = feedbackgl::feedback([&] { cameraFrustum(); });
    camera().freezeFrustum = false;
    EXPECT_EQ(markers.points + markers.polygons > 0, true);
    GLfloat size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 1);
}

// Static meshes loaded from level files of each version, far from the
// origin and from each other: with the origin out of view the culled paths
// find each by the box the load gave it.
TEST_F(ScenePassGl, LoadedStaticMeshAwayFromTheOriginIsDrawn) {
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (int version : {1, 2}) {
        const float x = 100.0f * version;
        std::string vertices;
        for (int k = 0; k < 6; ++k) {
            std::string v = leveltest::vertex(version, corners[k][0], corners[k][1], 0, 0, 0);
            v[56] = static_cast<char>(k == 0 ? 3 : k == 5 ? 1 : 0);  // the run's marker word
            vertices += v;
        }
        leveltest::Head h = leveltest::head(RECORD_MESH, "far");
        h.flags = OBJECT_FLAG_VISIBLE | OBJECT_FLAG_STATIC;
        h.material = 0;
        h.pos[0] = x;
        h.count = 6;
        leveltest::File file(version);
        file.materialRecord(leveltest::material("white", {}));
        file.objectRecord(leveltest::object(version, h, vertices));
        {
            leveltest::Loading loading(current());
            ASSERT_TRUE(loading.load(file, "far" + std::to_string(version) + ".kxl")) << version;
        }
        camera().pos = DoubleVector3d(x, 0, 5);
        for (const char* mode : {"modern", "vbo"}) {
            SCOPED_TRACE(std::string(mode) + ", version " + std::to_string(version));
            scene->settings.optimize = mode;
            frame();
            EXPECT_TRUE(lit(at(x, 0)));
        }
    }
}

// Lit meshes moved and scaled away from the origin, one opaque and one
// transparent, are lit by the level's light where it stands whichever path
// draws them: the lists of the culled paths and of the transparent pass are
// played under the mesh's own transform, which must not carry the light along.
TEST_F(ScenePassGl, LightsStayWhereTheyStandWhateverPathDrawsTheMesh) {
    GLuint white = 0;
    const unsigned char texel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    TextureImage lightmap;
    lightmap.glName(white);
    current().lightmaps.push_back(lightmap);
    Light* light = new Light;
    light->color = FloatVector3d(1, 1, 1);
    light->pos = FloatVector3d(-1, 0, 1);
    current().lights.push_back(light);
    Object* opaque = square(FloatVector3d(1, 0, 0), 0.2f, FloatVector4d(1, 1, 1, 1));
    Object* glass = square(FloatVector3d(-1, 0, 0), 0.2f, FloatVector4d(1, 1, 1, 0.5f), false, true);
    for (Object* mesh : {opaque, glass}) {
        mesh->scale = FloatVector3d(2, 2, 2);
        mesh->lightmap = 0;
    }
    std::vector<std::pair<int, int>> seen;
    for (const char* mode : {"none", "modern", "list"}) {
        scene->settings.optimize = mode;
        frame();
        seen.emplace_back(at(1, 0).r, at(-1, 0).r);
    }
    for (size_t k = 1; k < seen.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(seen[k].first, seen[0].first, 2) << "the opaque mesh";
        EXPECT_NEAR(seen[k].second, seen[0].second, 2) << "the transparent mesh";
    }
    glDeleteTextures(1, &white);
}

// How often each path compiles lists or fills buffers.
TEST_F(ScenePassGl, CompileCounts) {
    Object* first = square(FloatVector3d(-1, 0, 0), 0.4f, FloatVector4d(1, 0, 0, 1), true);
    square(FloatVector3d(1, 0, 0), 0.4f, FloatVector4d(1, 0, 0, 1), true);
    scene->settings.optimize = "list";
    unsigned long before = staticListCompiles;
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(staticListCompiles - before, 1u);
    drawRefreshAll();
    EXPECT_EQ(staticListCompiles - before, 2u) << "even with no nonstatic mesh";
    frame();
    EXPECT_EQ(staticListCompiles - before, 2u);
    rebuildLists();
    frame();
    EXPECT_EQ(staticListCompiles - before, 3u);
    ++programReloads;  // as a program's reload counts itself
    frame();
    EXPECT_EQ(staticListCompiles - before, 4u);
    current().staticGeometryChanged = true;  // as a removal or a clear marks it
    frame();
    EXPECT_EQ(staticListCompiles - before, 5u);
    EXPECT_FALSE(current().staticGeometryChanged);

    scene->settings.optimize = "modern";
    before = meshRecordings;
    unsigned long compiledBefore = meshListCompiles;
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(meshRecordings - before, 2u);
    EXPECT_EQ(meshListCompiles - compiledBefore, 0u) << "a square draws from its recording";
    first->renderListBuilt = false;
    frame();
    EXPECT_EQ(meshRecordings - before, 3u);

    scene->settings.optimize = "vbo";
    before = vboFills;
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(vboFills - before, 2u);
    GLboolean vertexArray = glIsEnabled(GL_VERTEX_ARRAY);
    EXPECT_FALSE(vertexArray);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
