// Every GL object has one owner that frees it: a mesh's display lists and
// vertex buffer go with the mesh, however it leaves, in a level or not; a reloaded assembly
// program keeps its name; a mesh baked again replaces its lightmap entry and
// texture; an image's texture goes with the last image that holds it, a
// blank image's with the image.
// Repeating each leaves the memory in use where it was.

#include "gl.hpp"
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "DrawVBO.hpp"
#include "EditorMaterial.hpp"
#include "FileIo.hpp"
#include "drawList.hpp"
#include "hardware.hpp"
#include "level.hpp"
#include "light.hpp"
#include "lightmap.hpp"
#include "meshGl.hpp"
#include "objects.hpp"
#include "os_test_support.hpp"
#include "overlay_gl_support.hpp"
#include "panel.hpp"
#include "particle.hpp"
#include "particle2d.hpp"
#include "script_test_support.hpp"
#include "shader.hpp"
#include "texture.hpp"
#include "videopanel.hpp"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's runtime gives it; its header does not come with every compiler.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// The bytes the process holds, after Lua collected its garbage: the heap the
// sanitizer's allocator hands out (its quarantine of freed blocks aside),
// else the resident set.
long memoryInUse() {
    script()->run("collectgarbage('collect')");
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
    std::ifstream status("/proc/self/status");
    std::string word;
    long kilobytes = 0;
    while (status >> word)
        if (word == "VmRSS:" && status >> kilobytes) break;
    return kilobytes * 1024;
#endif
}

// A level of its own, current while the test runs; destroy() ends it early.
class OwnLevel {
public:
    OwnLevel() : made(new Level) {
        scripttest::host();
        saved = level;
        level = made;
        made->luaObj = script()->add(String("obj"));  // its meshes publish under obj
        made->path = Path("owned.kxl");               // names the bakes' files
    }
    ~OwnLevel() { destroy(); }
    OwnLevel(const OwnLevel&) = delete;
    OwnLevel& operator=(const OwnLevel&) = delete;

    Level& scene() { return *made; }
    void destroy() {
        if (!made) return;
        level = saved;
        delete made;
        made = nullptr;
    }

    // A mesh of two triangles whose lightmap coordinates cover the unit
    // square, facing a light in front of it.
    Object* quad(const String& name) {
        Object* mesh = static_cast<Object*>(made->add(name, "mesh").pointer);
        fillQuad(*mesh);
        mesh->update();
        return mesh;
    }
    static void fillQuad(Object& mesh) {
        const float corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 6; ++k) {
            Vertex v;
            v.pos = FloatVector3d(corners[k][0] * 10, corners[k][1] * 10, 0);
            v.normal = FloatVector3d(0, 0, 1);
            v.uv = FloatVector2d(corners[k][0], corners[k][1]);
            v.marker = k == 0 ? 3 : k == 5 ? 1 : 0;
            mesh.addVertex(v);
        }
        mesh.setVertexCount(6);
    }

private:
    Level* made;
    Level* saved = nullptr;
};

// The GL objects a mesh made: its render list, a piece list and its buffer.
struct MeshNames {
    GLuint list = 0, piece = 0, buffer = 0;

    explicit MeshNames(Object& mesh) {
        MeshGl& gl = meshGl(&mesh);
        compileMeshList(gl.list, &mesh);
        gl.pieceLists.pushBack(glGenLists(1));
        glNewList(gl.pieceLists.back(), GL_COMPILE);
        glEndList();
        buildVBOs();
        list = gl.list;
        piece = gl.pieceLists.back();
        buffer = vertexBufferOf(&mesh);
    }
    bool made() const { return glIsList(list) && glIsList(piece) && glIsBufferARB(buffer); }
    bool freed() const { return !glIsList(list) && !glIsList(piece) && !glIsBufferARB(buffer); }
};

// The bakes' files and the program file in a resource folder of the test's own.
class GlOwnership : public ::testing::Test {
protected:
    void SetUp() override {
        if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
        scripttest::host();
        base.reset(new ScopedResourceBase(folder.path + "/"));
        scripttest::clearConsole();
    }
    void TearDown() override { base.reset(); }

    TempFolder folder;
    std::unique_ptr<ScopedResourceBase> base;
};

TEST_F(GlOwnership, AMeshsListsAndBufferGoWithTheMesh) {
    struct Way {
        const char* name;
        std::function<void(OwnLevel&)> remove;
    };
    const Way ways[] = {
        {"its removal by name", [](OwnLevel& own) { ASSERT_TRUE(own.scene().remove("m")); }},
        {"the level's reload", [](OwnLevel&) { reloadLevel(); }},
        {"the level's end", [](OwnLevel& own) { own.destroy(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        OwnLevel own;
        const MeshNames names(*own.quad("m"));
        ASSERT_TRUE(names.made());
        way.remove(own);
        EXPECT_TRUE(names.freed());
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A mesh that no level holds (a record being read, a copy being made) takes
// them along too when it goes.
TEST_F(GlOwnership, AMeshOfNoLevelTakesItsListsAndBufferAlong) {
    OwnLevel own;
    auto lone = std::make_unique<Object>();
    OwnLevel::fillQuad(*lone);
    own.scene().nonstaticObjects.push_back(lone.get());  // for the vertex-buffer path to fill it
    const MeshNames names(*lone);
    own.scene().nonstaticObjects.pop_back();
    ASSERT_TRUE(names.made());
    lone.reset();
    EXPECT_TRUE(names.freed());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Baked again, a mesh keeps one entry, whose old texture is gone; a mesh that
// shares its entry with another gets an entry of its own.
TEST_F(GlOwnership, ABakeAgainReplacesTheMeshsLightmap) {
    OwnLevel own;
    Object* wall = own.quad("wall");
    own.scene().add("lamp", "pointlight");
    own.scene().lights.back()->pos = FloatVector3d(5, 5, 10);
    ASSERT_TRUE(lightmap.build(wall, 64, 64));
    const GLuint first = own.scene().lightmaps[0].glName();
    ASSERT_TRUE(lightmap.build(wall, 64, 64));
    ASSERT_EQ(own.scene().lightmaps.size(), 1u);
    EXPECT_EQ(wall->lightmap, 0);
    EXPECT_TRUE(glIsTexture(own.scene().lightmaps[0].glName()));
    if (own.scene().lightmaps[0].glName() != first) {
        EXPECT_FALSE(glIsTexture(first));
    }

    Object* floor = own.quad("floor");
    floor->lightmap = 0;  // as a level file may share one
    ASSERT_TRUE(lightmap.build(wall, 64, 64));
    EXPECT_EQ(own.scene().lightmaps.size(), 2u);
    EXPECT_EQ(wall->lightmap, 1);
    EXPECT_TRUE(glIsTexture(own.scene().lightmaps[0].glName())) << "the floor's stays";
}

// The images of the next case: a bake of wall (lightmap entry 0, name "",
// texture baked), two texture images "stone" and "stone2" sharing one
// texture (as a cube map's faces, or two entries of one file, do), shown by
// a material thumbnail, and "moss" with a texture of its own.
struct Images {
    GLuint baked = 0, shared = 0, own = 0;
    Panel thumbnail;

    explicit Images(Level& scene) {
        Object* wall = scene.objectMap["wall"];
        EXPECT_TRUE(lightmap.build(wall, 16, 16));
        baked = scene.lightmaps[0].glName();
        shared = static_cast<GLuint>(texture.load(Path("owned_wall.bmp")));
        own = static_cast<GLuint>(texture.load(Path("owned_wall.bmp")));
        for (const char* name : {"stone", "stone2", "moss"}) {
            TextureImage image;
            image.name = name;
            image.glName(name == std::string("moss") ? own : shared);
            scene.textures.pushBack(image);
            scene.textureCount++;
        }
        thumbnail.forceTexture(shared);
        optBitmaps["Standard"].pushBack(ObjectAddress(OBJECT_PANEL, &thumbnail));
    }
    ~Images() { optBitmaps["Standard"].pop_back(); }
};

void lua(const std::string& code) { script()->run(String(code)); }

// Each way an image goes, and the textures that go with it: a texture goes
// with the last image holding it and no sooner; the images left hold live
// textures, and the thumbnail shows a texture only while it lives.
TEST_F(GlOwnership, AnImagesTextureGoesWithTheLastImageHoldingIt) {
    Lightmap::scriptInit();
    Texture::scriptInit();
    enum Gone { none = 0, bakedGoes = 1, sharedGoes = 2, ownGoes = 4, all = 7 };
    struct Way {
        const char* name;
        std::function<void(OwnLevel&)> act;
        int gone;
    };
    const Way ways[] = {
        {"lightmap.delete", [](OwnLevel&) { lua("lightmap.delete('')"); }, bakedGoes},
        {"texture.delete of a lightmap",
         [](OwnLevel& own) {
             own.scene().lightmaps[0].name = "lm";
             lua("texture.delete('lm')");
         },
         bakedGoes},
        {"texture.delete of one of two images sharing a texture", [](OwnLevel&) { lua("texture.delete('stone')"); },
         none},
        {"texture.delete of both", [](OwnLevel&) { lua("texture.delete('stone') texture.delete('stone2')"); },
         sharedGoes},
        {"texture.delete of an image with its own", [](OwnLevel&) { lua("texture.delete('moss')"); }, ownGoes},
        {"mesh:lightmap twice with the bake's file",
         [](OwnLevel& own) {
             lua("obj.wall:lightmap('owned_wall.bmp') obj.wall:lightmap('owned_wall.bmp')");
             EXPECT_EQ(own.scene().lightmaps.size(), 1u);
             EXPECT_EQ(own.scene().objectMap["wall"]->lightmap, 0);
         },
         bakedGoes},
        {"mesh:lightmap of another mesh with the same file",
         [](OwnLevel& own) {
             lua("obj.floor:lightmap('owned_wall.bmp') obj.floor:lightmap('owned_wall.bmp')");
             EXPECT_EQ(own.scene().lightmaps.size(), 2u);
             EXPECT_EQ(own.scene().objectMap["floor"]->lightmap, 1);
         },
         none},
        {"the level's reload", [](OwnLevel&) { reloadLevel(); }, all},
        {"the level's end", [](OwnLevel& own) { own.destroy(); }, all},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        OwnLevel own;
        own.quad("wall");
        own.quad("floor");
        Images images(own.scene());
        ASSERT_TRUE(glIsTexture(images.baked) && glIsTexture(images.shared) && glIsTexture(images.own));
        way.act(own);
        EXPECT_EQ(!glIsTexture(images.baked), (way.gone & bakedGoes) != 0);
        EXPECT_EQ(!glIsTexture(images.shared), (way.gone & sharedGoes) != 0);
        EXPECT_EQ(!glIsTexture(images.own), (way.gone & ownGoes) != 0);
        EXPECT_EQ(images.thumbnail.hasMainImage, (way.gone & sharedGoes) == 0);
        if (way.gone != all) {
            for (const Array<TextureImage>* list : {&own.scene().textures, &own.scene().lightmaps})
                for (const TextureImage& image : *list)
                    EXPECT_TRUE(!image.glNameSet() || glIsTexture(image.glName())) << image.name;
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// A blank image's texture goes with texture.delete of that image; one of the
// same name made later keeps its own.
TEST_F(GlOwnership, ABlankImagesTextureGoesWithIt) {
    Texture::scriptInit();
    const GLuint first = static_cast<GLuint>(EmptyTexture("scratch", 64, 64, 4));
    const GLuint second = static_cast<GLuint>(EmptyTexture("scratch", 8, 8, 3));
    ASSERT_TRUE(glIsTexture(first) && glIsTexture(second));
    lua("texture.delete('scratch')");
    EXPECT_FALSE(glIsTexture(first));
    EXPECT_TRUE(glIsTexture(second));
    lua("texture.delete('scratch')");
    EXPECT_FALSE(glIsTexture(second));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A black 2 x 2 picture in the resource folder.
bool writeSmallPicture(const char* name) {
    unsigned char pixels[2 * 2 * 3] = {};
    return saveImage(Path(name), imageRecord(PixelArray::borrow(pixels, sizeof pixels), 2, 2, 3));
}

// A particle system's sprite texture is its own: it goes when the system
// loads another, when the system is removed and when its level ends.
TEST_F(GlOwnership, AParticleSystemsSpriteGoesWithIt) {
    ASSERT_TRUE(writeSmallPicture("sprite.bmp"));
    OwnLevel own;
    Particle* sparks = static_cast<Particle*>(own.scene().add("sparks", "particle").pointer);
    Particle2d* flakes = static_cast<Particle2d*>(own.scene().add("flakes", "particle2d").pointer);
    ASSERT_TRUE(sparks->load("sprite.bmp") && flakes->load("sprite.bmp"));
    const GLuint first = static_cast<GLuint>(sparks->spriteTexture);
    ASSERT_TRUE(sparks->load("sprite.bmp"));
    EXPECT_FALSE(glIsTexture(first));
    const GLuint second = static_cast<GLuint>(sparks->spriteTexture);
    const GLuint flat = static_cast<GLuint>(flakes->spriteTexture);
    ASSERT_TRUE(glIsTexture(second) && glIsTexture(flat));
    ASSERT_TRUE(own.scene().remove("sparks"));
    EXPECT_FALSE(glIsTexture(second));
    EXPECT_TRUE(glIsTexture(flat));
    own.destroy();
    EXPECT_FALSE(glIsTexture(flat));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A video panel's picture textures are its own: loaded again, a picture
// replaces its texture, and they go when the panel's level ends.
TEST_F(GlOwnership, AVideoPanelsPicturesGoWithIt) {
    ASSERT_TRUE(writeSmallPicture("picture.bmp"));
    OwnLevel own;
    VideoPanel* screen = static_cast<VideoPanel*>(own.scene().add("screen", "videopanel").pointer);
    ASSERT_TRUE(screen->load(1, "picture:picture.bmp"));
    const GLuint first = static_cast<GLuint>(screen->pictures["picture:picture.bmp"]);
    ASSERT_TRUE(screen->load(2, "picture:picture.bmp"));
    EXPECT_FALSE(glIsTexture(first));
    const GLuint second = static_cast<GLuint>(screen->pictures["picture:picture.bmp"]);
    ASSERT_TRUE(glIsTexture(second));
    own.destroy();
    EXPECT_FALSE(glIsTexture(second));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// After a first round of the work (in which the process's containers and
// the driver's tables take their size), a second leaves the memory in use
// within a few megabytes.
void expectFlat(int rounds, const std::function<void()>& once) {
    for (int i = 0; i < rounds; ++i) once();
    const long before = memoryInUse();
    for (int i = 0; i < rounds; ++i) once();
    EXPECT_LT(memoryInUse() - before, 4L << 20);
}

TEST_F(GlOwnership, MemoryStaysFlatOver200Bakes) {
    OwnLevel own;
    Object* wall = own.quad("wall");
    own.scene().add("lamp", "pointlight");
    expectFlat(200, [&] { lightmap.build(wall, 64, 64); });
}

// A script that gives a mesh the same lightmap file again and again, or
// gives and deletes one, keeps its memory.
TEST_F(GlOwnership, MemoryStaysFlatOver200LightmapsGivenAgainOrDeleted) {
    Lightmap::scriptInit();
    Texture::scriptInit();
    const char* const rounds[] = {
        "obj.wall:lightmap('owned_wall.bmp')",
        "obj.floor:lightmap('owned_wall.bmp') lightmap.delete('owned_wall')",
        "obj.floor:lightmap('owned_wall.bmp') texture.delete('owned_wall')",
    };
    for (const char* round : rounds) {
        SCOPED_TRACE(round);
        OwnLevel own;
        ASSERT_TRUE(lightmap.build(own.quad("wall"), 128, 128));
        own.quad("floor");
        expectFlat(200, [&] { lua(round); });
        EXPECT_EQ(own.scene().lightmaps.size(), 1u);
    }
}

TEST_F(GlOwnership, MemoryStaysFlatOver1000ProgramReloads) {
    overlaygl::DriverProgramFlags programFlags;
    if (!hardware.fragmentProgram) GTEST_SKIP() << "no fragment programs";
    scripttest::writeFile(folder / "owned.fp", "!!ARBfp1.0\nMOV result.color, {1, 0, 0, 1};\nEND\n");
    ASSERT_GE(shader.addFragmentFile(Path("owned.fp"), ""), 0);
    expectFlat(1000, [] { shader.reload("owned.fp"); });
    shader.reset();
}

TEST_F(GlOwnership, MemoryStaysFlatOver10000MeshAddsAndDeletes) {
    OwnLevel own;
    int counter = 0;
    expectFlat(10000, [&] {
        const String name = "m" + String(counter++ % 4);
        const MeshNames names(*own.quad(name));
        own.scene().remove(name);
    });
}

}  // namespace
