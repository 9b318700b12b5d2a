// Reflective meshes and water on Mesa, with the shipped programs: a red cube
// over a reflective floor, seen level from (0, 2, 8); the mirror renders
// into their textures and what they put back; the water's program locals,
// its variant program, its scrolling layers and a water without material.

#include <gtest/gtest.h>
#include "gl.hpp"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DrawMaterials.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "draw.hpp"
#include "drawing_scene_gl_support.hpp"
#include "hardware.hpp"
#include "level.hpp"
#include "material.hpp"
#include "mirrorPasses.hpp"
#include "objects.hpp"
#include "overlay_gl_support.hpp"
#include "reflectiveObjects.hpp"
#include "rift.hpp"
#include "script_test_support.hpp"
#include "shader.hpp"
#include "timeingMac.hpp"
#include "water.hpp"

namespace {

using overlaygl::Rgb;

// One vertex of a run: 3 begins it, 1 ends it.
Vertex corner(float x, float y, float z, FloatVector3d normal, int marker, float u = 0, float v = 0) {
    Vertex vertex;
    vertex.pos = FloatVector3d(x, y, z);
    vertex.normal = normal;
    vertex.tangent = FloatVector3d(1, 0, 0);
    vertex.binormal = FloatVector3d(0, 0, 1);
    vertex.uv = FloatVector2d(u, v);
    // Every layer gets the base uv, so a layer without a scroll lies on the mesh just as the plain
    // texture does.
    for (FloatVector2d& layer : vertex.layerUv) layer = vertex.uv;
    vertex.marker = marker;
    return vertex;
}

// A square in the plane y = 0 facing up, corners at +-half, uvs 0 to 1.
void addFloor(Object& mesh, float half) {
    // Two triangles sharing a diagonal, as x and z signs. The order runs counter-clockwise seen
    // from above: the edges (2, 0, 0) and (0, 0, -2) have a cross product that points along +y,
    // the same way as the normal.
    const float c[6][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, 1}, {1, -1}, {-1, -1}};
    // All six vertices form a single run, so only the first and the last carry a marker. The uv
    // follows from the sign: -1 gives 0 and 1 gives 1.
    for (int k = 0; k < 6; ++k)
        mesh.addVertex(corner(c[k][0] * half, 0, c[k][1] * half, FloatVector3d(0, 1, 0),
                              k == 0   ? 3
                              : k == 5 ? 1
                                       : 0,
                              (c[k][0] + 1) / 2, (c[k][1] + 1) / 2));
    mesh.setVertexCount(6);
}

// A cube of that half side, its faces wound counter-clockwise from outside.
void addCube(Object& mesh, float h) {
    // Four corners for each face as signs, scaled by h below. Their order sets the winding, so a
    // swap of two corners turns that face inside out.
    const int faces[6][4][3] = {
        {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}, {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},
        {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}}, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
        {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}}, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
    };
    // Splits each square into two triangles along the diagonal from corner 0 to corner 2.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    int count = 0;
    for (const auto& face : faces) {
        // The midpoint of two opposite corners of a face is its outward unit normal: (-1, -1, 1)
        // and (1, 1, 1) give (0, 0, 1).
        FloatVector3d n((face[0][0] + face[2][0]) / 2.0f, (face[0][1] + face[2][1]) / 2.0f,
                        (face[0][2] + face[2][2]) / 2.0f);
        for (int k : order) {
            // Six faces of six vertices make 36, so index 35 is the last one; the whole cube is
            // one run.
            const int marker = count == 0 ? 3 : count == 35 ? 1 : 0;
            mesh.addVertex(corner(face[k][0] * h, face[k][1] * h, face[k][2] * h, n, marker));
            ++count;
        }
    }
    mesh.setVertexCount(count);
}

// Each test gets a fresh scene, but the programs and the water and mirror variables are globals
// that outlive it. A test therefore sets the globals it depends on and puts back those that later
// tests expect unchanged.
class MirrorsGl : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves the scene null, and gtest still calls TearDown, which is why that one
        // tests for it first.
        if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
        scene.reset(new overlaygl::DrawingScene);
        ASSERT_TRUE(hardware.fragmentProgram);
        scene->plainView(DoubleVector3d(0, 2, 8));
        // Comes after the window is open, because loading programs needs a current GL context.
        loadPrograms();
        // A test may leave a viewport of its own, as the one about what a mirror render puts back
        // does, so each starts from the whole window.
        glViewport(0, 0, overlaygl::windowWidth, overlaygl::windowHeight);
    }
    void TearDown() override {
        if (!scene) return;
        shader.reset();
        scene.reset();
        glDisable(GL_BLEND);
        glDisable(GL_LIGHTING);
        glMatrixMode(GL_MODELVIEW);
    }

    // The programs from a game folder beside a tools folder that is the
    // build's own, as a game finds them; once for the process.
    static void loadPrograms() {
        // The loaded programs are reached through global indexes, which stay valid for later
        // tests; a second load would only add them again.
        static bool loaded = false;
        if (loaded) return;
        loaded = true;
        // The init calls below look for their files under the resource base, so it points at the
        // game folder just for them and then goes back.
        const String savedBase = os()->resourceBase;
        const std::string root = scripttest::scratchFolder("orrery-mirrors");
        std::filesystem::create_directories(root + "/game");
        std::filesystem::create_directory_symlink(ORRERY_BUILD_TOOLS, root + "/tools");
        os()->resourceBase = root + "/game/";
        drawInit();
        waterInit();
        reflectiveObjectsInit();
        os()->resourceBase = savedBase;
    }

    Level& current() { return scene->level(); }
    Camera& camera() { return *current().camera; }

    int addMaterial(FloatVector4d diffuse, FloatVector4d reflectivity = FloatVector4d()) {
        // The level keeps the pointer, and the returned index is what a mesh stores as its
        // material. A mesh without one stores -1.
        Material* material = new Material;
        material->diffuse = diffuse;
        material->reflectivity = reflectivity;
        current().materials.push_back(material);
        return static_cast<int>(current().materials.size()) - 1;
    }
    Object* addMesh(FloatVector3d pos, int material) {
        // Being in the level's objects is not enough to be drawn by the pass under test: the
        // caller also puts the mesh into the nonstatic or reflective list, or makes it the level's
        // water.
        Object* mesh = new Object;
        mesh->pos = pos;
        mesh->material = material;
        current().objects.push_back(mesh);
        return mesh;
    }
    // The red cube over the origin, drawn by the scene pass.
    void redCube() {
        Object* cube = addMesh(FloatVector3d(0, 1, 0), addMaterial(FloatVector4d(1, 0, 0, 1)));
        addCube(*cube, 0.5f);
        current().nonstaticObjects.push_back(cube);
    }
    // A reflective grey floor at that height.
    Object* reflectiveFloor(float y) {
        // The last component of the reflectivity starts at 0.5, so the cube's mirror test can see
        // that drawing changes it. The grey is bright enough not to count as black where nothing
        // is reflected.
        Object* floor = addMesh(FloatVector3d(0, y, 0),
                                addMaterial(FloatVector4d(0.3f, 0.3f, 0.3f, 1), FloatVector4d(0.8f, 0.8f, 0.8f, 0.5f)));
        addFloor(*floor, 4);
        current().reflectiveObjects.push_back(floor);
        return floor;
    }

    // The frame cleared and the camera's projection, as the frame has them
    // before the mirror passes.
    void freshFrame() {
        // Set anew for each frame, since a mirror render leaves the fog colour as the clear
        // colour. Black also lets a test tell an undrawn pixel from a drawn one.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        camera().adjust();
    }

    // One plain frame's level drawing with the mirror passes the settings choose.
    void frame() {
        freshFrame();
        // The fields are filled by position, so this order has to follow the struct's. The last
        // one tells whether the level has any reflective mesh at all.
        const MirrorPassChoice choice{scene->settings.quality, scene->settings.reflect, hardware.fragmentProgram,
                                      !current().reflectiveObjects.empty()};
        drawMirrorsBeforeLevel(choice);
        drawLevel();
        drawMirrorsAfterLevel(choice);
        shader.reset();
    }

    Rgb at(float x, float y, float z) { return scene->seenAt(x, y, z); }

    std::unique_ptr<overlaygl::DrawingScene> scene;
};

// Red has to be bright and more than three times each other channel: (150, 40, 40) passes, (150,
// 60, 60) does not.
bool reddish(Rgb p) { return p.r > 100 && p.r > 3 * p.g && p.r > 3 * p.b; }
bool black(Rgb p) { return p.r + p.g + p.b < 10; }

// The texture's RGBA texels.
std::vector<unsigned char> texels(GLuint name, int side) {
    // Four bytes for each texel. The side must be that of the texture's level 0, or glGetTexImage
    // writes past the end of the buffer.
    std::vector<unsigned char> data(static_cast<size_t>(side) * side * 4);
    // The bind below acts on the active unit, so the unit is chosen first.
    activeUnit(0);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, data.data());
    return data;
}

int redTexels(const std::vector<unsigned char>& data) {
    int count = 0;
    // Steps a whole texel at a time, by the same measure as for pixels. The bytes are promoted to
    // int, so three times 200 is 600 and does not wrap.
    for (size_t i = 0; i + 3 < data.size(); i += 4)
        if (data[i] > 100 && data[i] > 3 * data[i + 1] && data[i] > 3 * data[i + 2]) ++count;
    return count;
}

TEST_F(MirrorsGl, ShippedProgramsLoadAndTheVariantLacksTheDepthLine) {
    for (int program : {reflectFragmentShader, reflectVertexShader, waterFragmentShaderFresnel,
                        waterVertexShaderFresnel, waterFragmentShaderFresnelNOZ, waterVertexShaderFresnelNOZ}) {
        // An index of -1 means that the program was not loaded; the assertion stops the test
        // before such an index reaches the array.
        ASSERT_GE(program, 0);
        EXPECT_EQ(shader.programs[program].kind, Shader::arbKind);
    }
    const String& fresnel = shader.programs[waterFragmentShaderFresnel].fragmentSource;
    const String& variant = shader.programs[waterFragmentShaderFresnelNOZ].fragmentSource;
    EXPECT_NE(fresnel.find(waterDepthLine), String::npos);
    EXPECT_EQ(variant.find("result.depth"), String::npos);
    EXPECT_EQ(variant, withoutDepthLine(fresnel));
    // Any message of the driver would have switched fragment programs off.
    EXPECT_TRUE(hardware.fragmentProgram);
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, shader.programs[waterFragmentShaderFresnelNOZ].arbProgram);
    EXPECT_STREQ(reinterpret_cast<const char*>(glGetString(GL_PROGRAM_ERROR_STRING_ARB)), "");
}

TEST_F(MirrorsGl, WithoutTheFresnelProgramTheVariantIsNotMadeAndProgramsStayOn) {
    // waterInit overwrites these globals, and the fixture loads the programs only once, so the
    // later tests need the old values back.
    const int saved[4] = {waterFragmentShaderFresnel, waterVertexShaderFresnel, waterFragmentShaderFresnelNOZ,
                          waterVertexShaderFresnelNOZ};
    const GLuint savedTexture = glWaterName;
    const String savedBase = os()->resourceBase;
    // A folder into which no program is put, so the water's files are not found there.
    os()->resourceBase = scripttest::scratchFolder("orrery-no-water-programs") + "/";
    const size_t before = shader.programs.size();
    waterInit();
    EXPECT_EQ(waterFragmentShaderFresnel, -1);
    EXPECT_EQ(waterFragmentShaderFresnelNOZ, -1);
    EXPECT_TRUE(hardware.fragmentProgram);
    // Looks only at the entries added by this waterInit. One with a path came from a file; a
    // variant made from the text of another program would have none.
    for (size_t i = before; i < shader.programs.size(); ++i)
        EXPECT_TRUE(shader.programs[i].path.set()) << "a program made from text";
    os()->resourceBase = savedBase;
    waterFragmentShaderFresnel = saved[0];
    waterVertexShaderFresnel = saved[1];
    waterFragmentShaderFresnelNOZ = saved[2];
    waterVertexShaderFresnelNOZ = saved[3];
    // Deletes the texture made by the second waterInit before the saved name returns; in the other
    // order the texture still in use would be deleted.
    glDeleteTextures(1, &glWaterName);
    glWaterName = savedTexture;
}

TEST_F(MirrorsGl, TheCubeIsMirroredInTheFloorOnlyAtBest) {
    redCube();
    reflectiveFloor(0);
    struct Row {
        const char* reflect;
        bool mirrored;
        bool floorDrawn;
    };
    for (const Row& row : {Row{"best", true, true}, Row{"bad", false, true}, Row{"none", false, false}}) {
        SCOPED_TRACE(row.reflect);
        scene->settings.reflect = row.reflect;
        frame();
        EXPECT_TRUE(reddish(at(0, 1, 0))) << "the cube itself";
        // The mirror image of (0, 1, 0) in the plane y = 0 is (0, -1, 0). The sight line from (0,
        // 2, 8) to it meets the floor at z of about 2.7, well within the floor's half side of 4.
        const Rgb mirror = at(0, -1, 0);  // on the floor, where the cube's image lies
        EXPECT_EQ(reddish(mirror), row.mirrored) << mirror.r << " " << mirror.g << " " << mirror.b;
        // This sight line meets the floor at (2.4, 0, 1.6), clear of the cube's image, which is
        // centred on x = 0.
        const Rgb bare = at(3, -0.5f, 0);  // on the floor, away from the image
        EXPECT_EQ(!black(bare), row.floorDrawn) << bare.r << " " << bare.g << " " << bare.b;
    }
    // The floor was made with 0.5 here, so the drawing has written into the level's own material.
    EXPECT_FLOAT_EQ(current().materials[current().reflectiveObjects[0]->material]->reflectivity.w, 1);
}

TEST_F(MirrorsGl, EachMirrorHasItsOwnTextureByListPosition) {
    redCube();
    reflectiveFloor(0);
    Object* high = reflectiveFloor(10);
    // Textures left by earlier tests would hide how many this one makes, so the list starts empty
    // and must grow to exactly one for each mirror.
    for (GLuint name : glReflectTextures) glDeleteTextures(1, &name);
    glReflectTextures.clear();

    freshFrame();
    drawReflectiveObjectsReflect();
    ASSERT_EQ(glReflectTextures.size(), 2u);
    const std::vector<unsigned char> low = texels(glReflectTextures[0], reflectTexX);
    const std::vector<unsigned char> above = texels(glReflectTextures[1], reflectTexX);
    EXPECT_GT(redTexels(low), 100) << "the cube above the low mirror";
    EXPECT_EQ(redTexels(above), 0) << "the cube lies below the high mirror's plane";

    // The plane stays horizontal at the mesh's height whatever its rotation.
    current().reflectiveObjects[0]->rot = FloatVector3d(30, 0, 0);
    freshFrame();
    drawReflectiveObjectsReflect();
    // Compared byte for byte: a tilt of 30 degrees that reached the mirror plane would move the
    // picture.
    EXPECT_EQ(texels(glReflectTextures[0], reflectTexX), low);

    // Without the first mesh the second takes texture 0; texture 1 stays.
    current().reflectiveObjects.erase(current().reflectiveObjects.begin());
    // Kept before the next render, to show that the unused second texture is neither deleted nor
    // made again.
    const GLuint second = glReflectTextures[1];
    freshFrame();
    drawReflectiveObjectsReflect();
    ASSERT_EQ(glReflectTextures.size(), 2u);
    EXPECT_EQ(glReflectTextures[1], second);
    // The picture moves with the mesh to its new place in the list, so texture 0 now holds what
    // texture 1 held.
    EXPECT_EQ(texels(glReflectTextures[0], reflectTexX), above);
    (void)high;
}

TEST_F(MirrorsGl, AMirrorRenderPutsBackWhatItChanged) {
    redCube();
    reflectiveFloor(0);
    scene->settings.widescreenOn = true;
    current().fog.color = FloatVector3d(0, 0, 1);
    // Unlike the whole window's viewport, so a render that put back a default instead of the
    // earlier values would fail.
    glViewport(10, 20, 300, 200);
    freshFrame();
    drawReflectiveObjectsReflect();

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{10, 20, 300, 200}));
    EXPECT_TRUE(scene->settings.widescreenOn);
    // A view mirrored in a plane turns the winding of faces around, so culling, front face and
    // clip plane must all be back, or the level drawn next would lose its visible faces.
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
    GLint cull = 0, front = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &cull);
    glGetIntegerv(GL_FRONT_FACE, &front);
    EXPECT_EQ(cull, GL_BACK);
    EXPECT_EQ(front, GL_CCW);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    // This is the fog colour with an alpha of 1, not the black that freshFrame set.
    EXPECT_EQ(std::vector<float>(clear, clear + 4), (std::vector<float>{0, 0, 1, 1}));
    // Starts at -1 so that a query that fails and writes nothing is not taken for the window's
    // framebuffer 0.
    GLint framebuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    EXPECT_EQ(framebuffer, 0) << "the window is drawn into again";
    // The camera's view is the modelview again.
    GLfloat after[16], expected[16];
    // Has to be read before the camera's transform below, which replaces the matrix under test
    // with the expected one.
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    camera().transform();
    glGetFloatv(GL_MODELVIEW_MATRIX, expected);
    EXPECT_EQ(std::vector<float>(after, after + 16), std::vector<float>(expected, expected + 16));
}

TEST_F(MirrorsGl, WaterLocalsAndTheVariantWithoutDepth) {
    Object* water = addMesh(FloatVector3d(0, -8, 0), addMaterial(FloatVector4d(0, 0, 1, 1)));
    addFloor(*water, 4);
    current().water = water;
    // Makes the next draw count as the water's first frame.
    waterBestCalled = false;
    auto local1 = [](int program) {
        // Local parameters belong to the program object, so they can still be read by binding it
        // again after the draw.
        glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, shader.programs[program].arbProgram);
        std::vector<float> v(4);
        glGetProgramLocalParameterfvARB(GL_FRAGMENT_PROGRAM_ARB, 1, v.data());
        return v;
    };
    auto mark = [](int program) {
        // Writes values that the water does not use into the program expected to stay idle; if
        // they survive the draw, that program was not given its locals.
        glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, shader.programs[program].arbProgram);
        glProgramLocalParameter4fARB(GL_FRAGMENT_PROGRAM_ARB, 1, 9, 9, 9, 9);
    };
    const std::vector<float> marked{9, 9, 9, 9};

    // The camera at y 2, 10 above the water.
    mark(waterFragmentShaderFresnelNOZ);
    freshFrame();
    drawWaterBest();
    std::vector<float> depth = local1(waterFragmentShaderFresnel);
    // With the bias at 1 and the camera 10 above the water, the third component is 0.008 and the
    // others stay 0.
    EXPECT_NEAR(depth[2], 0.008f, 1e-7);
    EXPECT_EQ(depth[0] + depth[1] + depth[3], 0);
    EXPECT_EQ(local1(waterFragmentShaderFresnelNOZ), marked);

    // A bias of zero makes the draw take the variant without the depth line, so the two programs
    // swap roles and the mark goes on the other one.
    waterZBias = 0;
    mark(waterFragmentShaderFresnel);
    freshFrame();
    drawWaterBest();
    waterZBias = 1;
    EXPECT_EQ(local1(waterFragmentShaderFresnelNOZ), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(local1(waterFragmentShaderFresnel), marked);
}

// Stripes of red and blue along x, four texels across the texture.
GLuint stripes() {
    const unsigned char rgba[16] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // The texture has only level 0. The default minifying filter wants mipmaps and would leave it
    // incomplete, and nearest sampling also keeps the edge between red and blue sharp.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return name;
}

TEST_F(MirrorsGl, TheWaterLayersScrollFromTheSecondFrameOn) {
    scene->settings.quality = "bad";
    const int material = addMaterial(FloatVector4d(1, 1, 1, 1));
    TextureImage image;
    image.glName(stripes());
    current().textures.push_back(image);
    // The slot holds an index into the level's textures, so 0 relies on the image just pushed
    // being the first.
    current().materials[material]->textureSlots[SLOT_DIFFUSE] = 0;
    Object* water = addMesh(FloatVector3d(0, 0, 0), material);
    addFloor(*water, 4);  // 8 x 8, uvs 0 to 1
    current().water = water;
    // Makes the next frame the first for this way of drawing water, and that one must not scroll.
    waterBadCalled = false;
    const float savedTime = engineTime.timeScale;
    engineTime.timeScale = 1;
    waterDirection = FloatVector2d(1, 3);

    // Two shots of the layer along the water's x, from the first frame and
    // from a frame whose scroll moves the stripes by half a stripe.
    auto row = [&] {
        std::vector<bool> redAt;
        // 29 samples from -3.5 to 3.5. A step of 0.25 is exact in binary, so the loop does reach
        // 3.5.
        for (float x = -3.5f; x <= 3.5f; x += 0.25f) redAt.push_back(reddish(at(x, 0, 2)));
        return redAt;
    };
    frame();
    const std::vector<bool> first = row();
    const UvTransform unscrolled = current().materials[material]->uvLayers[0];
    EXPECT_EQ(unscrolled.pos.x, 0);
    EXPECT_EQ(unscrolled.pos.y, 0);
    engineTime.timeScale = 1;  // 1/8 of the texture along x, half a stripe
    frame();
    const UvTransform scrolled = current().materials[material]->uvLayers[0];
    // At a time scale of 1 a frame moves the layer by an eighth of the direction: 1 gives 0.125
    // and 3 gives 0.375.
    EXPECT_NEAR(scrolled.pos.x, 0.125f, 1e-6);
    EXPECT_NEAR(scrolled.pos.y, 0.375f, 1e-6);
    EXPECT_NE(row(), first);

    // A zero x direction stops the x scroll.
    waterDirection.x = 0;
    frame();
    // The offset is kept in the material from frame to frame, so a stopped scroll stays at 0.125
    // and does not fall back to 0.
    EXPECT_NEAR(current().materials[material]->uvLayers[0].pos.x, 0.125f, 1e-6);
    waterDirection = FloatVector2d(1, 3);
    engineTime.timeScale = savedTime;
    const GLuint stripeTexture = image.glName();
    glDeleteTextures(1, &stripeTexture);
}

TEST_F(MirrorsGl, AWaterWithoutMaterialIsDrawnPlainAndDoesNotScroll) {
    Object* water = addMesh(FloatVector3d(0, 0, 0), -1);
    addFloor(*water, 4);
    current().water = water;
    for (const char* quality : {"best", "bad"}) {
        SCOPED_TRACE(quality);
        scene->settings.quality = quality;
        // With both flags set, the first of the two frames already takes the scrolling path, where
        // a material index of -1 must not be used.
        waterBestCalled = waterBadCalled = true;  // frames that scroll
        frame();
        frame();
        const Rgb middle = at(0, 0, 2);
        EXPECT_FALSE(black(middle)) << middle.r << " " << middle.g << " " << middle.b;
    }
    // No other material of the level may have received the scroll in place of the missing one.
    for (const Material* material : current().materials)
        for (const UvTransform& layer : material->uvLayers) EXPECT_EQ(layer.pos.x, 0);
}

}  // namespace
