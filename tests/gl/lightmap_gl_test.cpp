// Bakes through the Lua table lightmap on a real driver: the sizes a call
// asks for, the file and the mesh's lightmap entry (new, or replaced by a bake
// again), refusals and failures that change nothing, and lightmap.delete with
// the meshes' indices.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LittleEndian.hpp"
#include "level.hpp"
#include "lightmap.hpp"
#include "objects.hpp"
#include "overlay_gl_support.hpp"
#include "script_test_support.hpp"

namespace {

class LightmapGl : public ::testing::Test {
protected:
    // Puts a level of the test's own in place of the current one, so that the Lua calls act on it.
    // The console is cleared last, so a message found later comes from the test's own call.
    void SetUp() override {
        if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
        scripttest::host();
        Lightmap::scriptInit();
        saved = level;
        level = &scene;
        swapped = true;
        // Bakes are named after the level file and the mesh: castle.kxl and 'wall' give
        // levels/castle_wall.bmp.
        scene.path = Path("levels/castle.kxl");
        std::filesystem::create_directories(scripttest::resources() + "levels");
        wall = quad("wall");
        scripttest::clearConsole();
    }
    void TearDown() override {
        // TearDown also runs after a skip, when saved is still null; the flag keeps that null from
        // replacing the current level.
        if (swapped) level = saved;
        std::error_code ignored;
        // With the error_code argument a removal that fails is passed over instead of throwing out
        // of TearDown.
        std::filesystem::remove_all(scripttest::resources() + "levels", ignored);  // the bakes
    }

    // A mesh of two triangles whose lightmap coordinates cover the unit square.
    Object* quad(const char* name) {
        Object* mesh = static_cast<Object*>(scene.add(name, "mesh").pointer);
        // Two triangles sharing the diagonal from (0, 0) to (1, 1). Each corner serves as uv and,
        // times 10, as position.
        const float corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
        for (const auto& c : corners) {
            Vertex v;
            v.pos = FloatVector3d(c[0] * 10, c[1] * 10, 0);
            v.normal = FloatVector3d(0, 0, 1);
            v.uv = FloatVector2d(c[0], c[1]);
            mesh->addVertex(v);
        }
        mesh->setVertexCount(6);
        mesh->update();
        return mesh;
    }

    static void lua(const std::string& code) { scripttest::eval(code); }
    static std::string console() { return scripttest::lastMessage(); }

    // The width and height in the header of a file in the resource folder; 0, 0 when it is missing.
    static std::pair<int, int> bmpSides(const std::string& name) {
        const std::string bytes = scripttest::readFile(scripttest::resources() + name);
        // A BMP starts with a 14-byte file header and a 40-byte info header, 54 in all; width is
        // at byte 18 and height at byte 22. A shorter file counts as missing.
        if (bytes.size() < 54) return {0, 0};
        const unsigned char* header = reinterpret_cast<const unsigned char*>(bytes.data());
        return {static_cast<int>(uint32At(header + 18)), static_cast<int>(uint32At(header + 22))};
    }

    Level scene;
    Level* saved = nullptr;
    bool swapped = false;
    Object* wall = nullptr;
};

}  // namespace

TEST_F(LightmapGl, RenderRoundsTheSidesAndAppendsALightmapForTheMesh) {
    // Both sides are raised to a size the baker uses: 100 becomes 128 and 3 becomes 16.
    lua("lightmap.render('wall', 100, 3)");
    EXPECT_EQ(console(), "");
    EXPECT_EQ(bmpSides("levels/castle_wall.bmp"), std::make_pair(128, 16));
    ASSERT_EQ(scene.lightmaps.size(), 1u);
    EXPECT_EQ(scene.lightmapCount, 1u);
    EXPECT_EQ(wall->lightmap, 0);
    // The mesh's render list was made without the lightmap, so the bake has to mark it for
    // building again.
    EXPECT_FALSE(wall->renderListBuilt);
    // A copy, since the next bake replaces the entry and the old texture's name is needed to see
    // that it was deleted.
    const TextureImage first = scene.lightmaps[0];
    EXPECT_TRUE(first.glNameSet());
    EXPECT_TRUE(glIsTexture(first.glName()));
    EXPECT_EQ(first.absolutePath, "levels/castle_wall.bmp");
    EXPECT_EQ(first.name, "");
    EXPECT_FALSE(first.external);

    // Numbers are truncated first; a bake again takes the place of the mesh's
    // earlier bake, whose texture goes.
    std::filesystem::remove(scripttest::resources() + "levels/castle_wall.bmp");
    lua("lightmap.render('wall', 100.9, 3)");
    EXPECT_EQ(bmpSides("levels/castle_wall.bmp"), std::make_pair(128, 16));
    ASSERT_EQ(scene.lightmaps.size(), 1u);
    EXPECT_FALSE(glIsTexture(first.glName())) << "the earlier texture is gone";
    EXPECT_TRUE(glIsTexture(scene.lightmaps[0].glName()));
    lua("lightmap.render('wall', 3000, 16)");
    EXPECT_EQ(bmpSides("levels/castle_wall.bmp"), std::make_pair(4096, 16));
    ASSERT_EQ(scene.lightmaps.size(), 1u);
    EXPECT_EQ(scene.lightmapCount, 1u);
    EXPECT_EQ(scene.lightmaps[0].width, 4096);
    EXPECT_EQ(scene.lightmaps[0].absolutePath, "levels/castle_wall.bmp");
    EXPECT_EQ(wall->lightmap, 0);
}

TEST_F(LightmapGl, MisuseRefusalsAndFailedWritesChangeNothing) {
    // An object that exists but isn't a mesh, so that it is refused for its type and not for a
    // missing name.
    scene.add("lamp", "pointlight");
    // Covers the wrong number or type of arguments, an unsuitable or unknown object, and a side
    // out of range: 5000 lies above the limit of 4096, and the message shows it as 0.
    const struct {
        const char* call;
        const char* line;
    } cases[] = {
        {"lightmap.render('wall', 64)", "Lightmap error: bad arguments"},
        {"lightmap.render(5, 64, 64)", "Lightmap error: bad arguments"},
        {"lightmap.render('wall', 64, 64, 64)", "Lightmap error: bad arguments"},
        {"lightmap.render('lamp', 64, 64)", "Lightmap error: the object 'lamp' doesn't exist or isn't a polymesh."},
        {"lightmap.render('none', 64, 64)", "Lightmap error: the object 'none' doesn't exist or isn't a polymesh."},
        {"lightmap.render('wall', 5000, 64)",
         "Lightmap error: can't bake 'wall' at 0 x 64, each side must be from 8 to 4096"},
        {"lightmap.delete()", "Lightmap error: bad arguments"},
        {"lightmap.delete(1)", "Lightmap error: bad arguments"},
        {"lightmap.delete('')", "error, lightmap '' not found to delete"},
    };
    for (const auto& c : cases) {
        // Cleared for each call, or the message of the case before could satisfy the check.
        scripttest::clearConsole();
        lua(c.call);
        EXPECT_EQ(console(), c.line) << c.call;
        EXPECT_TRUE(scene.lightmaps.empty()) << c.call;
        EXPECT_EQ(scene.lightmapCount, 0u) << c.call;
    }
    EXPECT_FALSE(std::filesystem::exists(scripttest::resources() + "levels/castle_wall.bmp"));

    // A folder that does not exist: the mesh keeps the lightmap it had.
    lua("lightmap.render('wall', 64, 64)");
    // A good bake has to come first, so that the failing one has an entry it could wrongly replace
    // or drop.
    ASSERT_EQ(wall->lightmap, 0);
    scene.path = Path("missing/castle.kxl");
    scripttest::clearConsole();
    lua("lightmap.render('wall', 64, 64)");
    EXPECT_EQ(console(), "Lightmap error: could not write 'missing/castle_wall.bmp'");
    EXPECT_EQ(scene.lightmaps.size(), 1u);
    EXPECT_EQ(scene.lightmapCount, 1u);
    EXPECT_EQ(wall->lightmap, 0);
}

TEST_F(LightmapGl, DeleteRemovesTheFirstOfItsNameAndKeepsTheMeshesIndicesRight) {
    Object* door = quad("door");
    Object* gate = quad("gate");
    // The order of baking sets the indices, not the order in which the meshes were made: door 0,
    // wall 1, gate 2.
    lua("lightmap.render('door', 16, 16)");
    lua("lightmap.render('wall', 16, 16)");
    lua("lightmap.render('gate', 16, 16)");
    ASSERT_EQ(scene.lightmaps.size(), 3u);
    // Bakes share one name, so the middle entry gets its own to be deleted by later on.
    scene.lightmaps[1].name = "kept";
    ASSERT_EQ(wall->lightmap, 1);
    ASSERT_EQ(gate->lightmap, 2);

    lua("lightmap.delete('')");
    EXPECT_EQ(console(), "");
    ASSERT_EQ(scene.lightmaps.size(), 2u);
    EXPECT_EQ(scene.lightmapCount, 2u);
    // Entry 0 goes: its mesh is reset to -1, and the indices above it fall by one, wall from 1 to
    // 0 and gate from 2 to 1. Without that shift the meshes would show each other's lightmaps.
    EXPECT_EQ(door->lightmap, -1);
    EXPECT_EQ(wall->lightmap, 0) << "moved down with its entry";
    EXPECT_EQ(gate->lightmap, 1);

    // Now wall's entry is the first of two, so wall loses its lightmap and gate moves from 1 to 0.
    lua("lightmap.delete('kept')");
    ASSERT_EQ(scene.lightmaps.size(), 1u);
    EXPECT_EQ(wall->lightmap, -1) << "its entry is gone";
    EXPECT_EQ(gate->lightmap, 0);
    EXPECT_EQ(scene.lightmaps[0].name, "");
}
