// The level's per-frame update as OpenGL sees it: fog, clear colour and
// ambient light, the material step inside it, and the background pass.

#include <gtest/gtest.h>

#include "gl.hpp"

#include <vector>

#include "FileIo.hpp"
#include "bmp.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "level.hpp"
#include "objects.hpp"
#include "overlay_gl_support.hpp"
#include "script_test_support.hpp"

namespace {

struct Floats {
    GLfloat v[4] = {0, 0, 0, 0};
};

// The array starts as zeros and has room for four values; a query with a single answer, such as
// GL_FOG_START, fills just v[0].
Floats get(GLenum what) {
    Floats f;
    glGetFloatv(what, f.v);
    return f;
}

// Compares exactly, which works because the colours used here, such as 0.5 and 0.25, have exact
// float values.
void expectFloats(const Floats& f, float a, float b, float c, float d, const char* what) {
    EXPECT_EQ(f.v[0], a) << what;
    EXPECT_EQ(f.v[1], b) << what;
    EXPECT_EQ(f.v[2], c) << what;
    EXPECT_EQ(f.v[3], d) << what;
}

// Makes its own level the current one for a scope. The initialiser of saved runs before the
// constructor's body, so it still sees the old pointer, and the destructor puts that back even
// when a fatal check returns early.
struct CurrentLevel {
    Level scene;
    Level* saved = level;
    CurrentLevel() { level = &scene; }
    ~CurrentLevel() { level = saved; }
};

}  // namespace

TEST(LevelGl, UpdateAppliesTheDefaultFogAndAmbientLight) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    CurrentLevel c;
    // Clear colour and fog start out different from what is expected, so the checks can't pass on
    // state left from before.
    glClearColor(0, 0, 0, 0);
    glDisable(GL_FOG);
    c.scene.update();
    expectFloats(get(GL_COLOR_CLEAR_VALUE), 1, 1, 1, 1, "clear colour");
    expectFloats(get(GL_FOG_COLOR), 1, 1, 1, 1, "fog colour");
    expectFloats(get(GL_LIGHT_MODEL_AMBIENT), 1, 1, 1, 1, "ambient");
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    GLint mode = 0, hint = 0;
    glGetIntegerv(GL_FOG_MODE, &mode);
    glGetIntegerv(GL_FOG_HINT, &hint);
    EXPECT_EQ(mode, GL_LINEAR);
    EXPECT_EQ(hint, GL_NICEST);
    EXPECT_EQ(get(GL_FOG_START).v[0], 100);
    EXPECT_EQ(get(GL_FOG_END).v[0], 500);

    // Off: no fog, a transparent fog colour, distances passed on as they are.
    c.scene.fog.on = false;
    c.scene.fog.color = FloatVector3d(0.5f, 0.25f, 0);
    // Near lies beyond far on purpose: the pair must reach OpenGL neither swapped nor clamped.
    c.scene.fog.near = 700;
    c.scene.fog.far = 600;
    c.scene.ambient = FloatVector3d(0.5f, 0, 0.25f);
    c.scene.update();
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    expectFloats(get(GL_FOG_COLOR), 0.5f, 0.25f, 0, 0, "fog colour off");
    // The clear colour keeps alpha 1 while the fog colour's alpha drops to 0, so the two can't
    // share one four-part value.
    expectFloats(get(GL_COLOR_CLEAR_VALUE), 0.5f, 0.25f, 0, 1, "clear colour off");
    expectFloats(get(GL_LIGHT_MODEL_AMBIENT), 0.5f, 0, 0.25f, 1, "ambient changed");
    EXPECT_EQ(get(GL_FOG_START).v[0], 700);
    EXPECT_EQ(get(GL_FOG_END).v[0], 600);
}

TEST(LevelGl, ASeeThroughMaterialMovesItsUsersAtTheNextUpdate) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    CurrentLevel c;
    Level& l = c.scene;
    l.materials.pushBack(Material());
    l.materials.pushBack(Material());  // neither in use nor published: not updated
    Material& used = *l.materials[0];
    Object a, b;
    // Each mesh is entered twice: in the level's list it should leave, and among the users through
    // which the material finds it.
    for (Object* mesh : {&a, &b}) {
        l.nonstaticObjects.pushBack(mesh);
        used.users.pushBack(mesh);
    }
    // The count is kept beside the list and isn't raised by pushBack on users, so it is set by
    // hand; the second material's stays as it was made.
    used.userCount = 2;
    used.diffuse = FloatVector4d(1, 1, 1, 1);
    l.materials[1]->diffuse.w = 0.5f;
    l.update();
    EXPECT_EQ(l.transparentObjects.size(), 0u);  // alpha 1
    // Still 0 although its diffuse alpha is 0.5: the update passed this material over.
    EXPECT_EQ(l.materials[1]->previousDiffuse.w, 0);

    // Alpha falls from 1 to 0.5 between two updates, and the second one must move both users.
    used.diffuse.w = 0.5f;
    l.update();
    EXPECT_EQ(l.nonstaticObjects.size(), 0u);
    EXPECT_EQ(l.transparentObjects.size(), 2u);
    // The list holds the addresses of a and b, which are declared after the level and so are
    // destroyed before it.
    l.transparentObjects.clear();
}

TEST(LevelGl, BackgroundIsClearedOrPaintedInTheFogColour) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    Conf settings;
    Conf* saved = conf;
    // Put back by hand on the last line. The checks in between are non-fatal, so none of them can
    // return before that.
    conf = &settings;
    Fog fog;
    fog.color = FloatVector3d(0, 1, 0);

    settings.glowOn = false;
    glClearColor(0, 0, 0, 1);
    fog.perFrame();
    expectFloats(get(GL_COLOR_CLEAR_VALUE), 0, 1, 0, 1, "clear colour");

    // Under glow a quad covers the view, whatever the culling.
    settings.glowOn = true;
    // The buffer starts blue, so a green pixel must have been painted by perFrame() and can't come
    // from this clear.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    fog.perFrame();
    // Two opposite corners and the middle of an 800 x 600 view, to catch a quad that falls short
    // of an edge.
    for (auto [x, y] : {std::pair<int, int>{1, 1}, {400, 300}, {798, 598}}) {
        overlaygl::Rgb p = overlaygl::pixel(x, y);
        EXPECT_TRUE(p.r == 0 && p.g == 255 && p.b == 0) << x << "," << y;
    }
    // The pass leaves depth test and lighting off, while culling must be on again as it was before
    // the call.
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    conf = saved;
}

TEST(LevelGl, MaterialTexturesFromAFileAndAsANormalMap) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    scripttest::resources();
    std::vector<unsigned char> pixels(16 * 8 * 3, 90);
    // Byte 5 is the third channel of the second pixel (5 = 1 * 3 + 2); the rest of the picture is
    // flat.
    pixels[5] = 250;  // a bump for the filter to find
    ImageData picture = imageRecord(PixelArray::borrow(pixels.data(), pixels.size()), 16, 8, 3);
    picture.loaded = true;
    ASSERT_TRUE(bmp.save(Path("maps.wall.bmp"), picture));

    CurrentLevel c;
    c.scene.materials.pushBack(Material());
    Material& m = *c.scene.materials[0];
    Object user;
    m.users.pushBack(&user);
    // Marked as built beforehand, so that the check below shows addTexture() making the user's
    // list stale.
    user.renderListBuilt = true;

    EXPECT_TRUE(m.addTexture("Color 1", Path("maps.wall.bmp")));
    ASSERT_EQ(c.scene.textures.size(), 1u);
    // A copy, because the next addTexture() appends to the same container and this image is
    // compared with the later one.
    const TextureImage plain = c.scene.textures[0];
    EXPECT_EQ(plain.name, "mapswall");
    EXPECT_TRUE(plain.external);
    EXPECT_TRUE(plain.glNameSet());
    EXPECT_EQ(plain.width, 16);
    // A slot holds an index into the level's textures, and -1 when empty.
    EXPECT_EQ(m.textureSlots[SLOT_LAYER1], 0);
    EXPECT_TRUE(m.changed);
    EXPECT_FALSE(user.renderListBuilt);

    // The kind is given in capitals and still finds its slot.
    EXPECT_TRUE(m.addTexture("BUMP", Path("maps.wall.bmp")));
    ASSERT_EQ(c.scene.textures.size(), 2u);
    const TextureImage& normals = c.scene.textures[1];
    EXPECT_EQ(m.textureSlots[SLOT_BUMP], 1);
    EXPECT_EQ(normals.bytesPerPixel, 3);
    EXPECT_EQ(normals.height, 8);
    EXPECT_TRUE(normals.glNameSet());
    EXPECT_FALSE(normals.data);  // the appended image keeps no pixels
    // Marked, so that a level saved with a reference to the file makes the map again.
    EXPECT_EQ(normals.flags, static_cast<unsigned int>(TextureImage::normalMap));
    EXPECT_EQ(plain.flags, 0u);
    EXPECT_NE(normals.glName(), plain.glName());

    // A kind outside the table keeps the image but fills no slot.
    EXPECT_FALSE(m.addTexture("shine", Path("maps.wall.bmp")));
    // The call reports failure, yet the image has been appended. A file that can't be read adds
    // nothing, so the count stays at 3 below.
    EXPECT_EQ(c.scene.textures.size(), 3u);
    EXPECT_EQ(c.scene.textureCount, 3u);
    EXPECT_EQ(m.textureSlots[SLOT_DIFFUSE], -1);
    EXPECT_FALSE(m.addTexture("bump", Path("missing.bmp")));
    EXPECT_EQ(c.scene.textureCount, 3u);
}
