// Materials: defaults, the per-frame update's change detection, publication
// and transparent move, the kind words of the slots, and the saved record.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "camera.hpp"
#include "level.hpp"
#include "material.hpp"
#include "objects.hpp"
#include "script_test_support.hpp"

namespace {

// A level made current for one test, with meshes that use one material.
struct MaterialScene {
    Level scene;
    // Initialised before the constructor body replaces level, so it keeps the level to restore.
    Level* saved = level;
    Material* material;
    Object a, b;
    MaterialScene() {
        level = &scene;
        scene.materials.pushBack(Material());
        material = scene.materials[0];
        for (Object* mesh : {&a, &b}) {
            scene.nonstaticObjects.pushBack(mesh);
            material->users.pushBack(mesh);
        }
        // The count is kept apart from the users list, and update goes by the count when it
        // decides whether to move the meshes.
        material->userCount = 2;
        // Current and previous colour start equal and opaque, so the first update sees only what
        // the test changes. The default alpha of 0 would not do as a start for a drop below 1.
        material->diffuse = material->previousDiffuse = FloatVector4d(1, 1, 1, 1);
    }
    ~MaterialScene() {
        level = saved;
        // The list points to a and b, which are destroyed before the scene because they are
        // declared after it.
        scene.nonstaticObjects.clear();
    }
};

}  // namespace

TEST(Material, Defaults) {
    Material m;
    EXPECT_EQ(m.shiny, 50);
    EXPECT_EQ(m.diffuse.w, 0);
    EXPECT_EQ(m.ambient.x, 0);
    // -1 marks an empty slot.
    for (int slot : m.textureSlots) EXPECT_EQ(slot, -1);
    for (const UvTransform& layer : m.uvLayers) EXPECT_EQ(layer.scale, FloatVector2d(1, 1));
    EXPECT_EQ(m.uvLightmap.scale, FloatVector2d(1, 1));
    EXPECT_FALSE(m.uploaded);
    // A new material's first update reports nothing.
    m.update();
    EXPECT_FALSE(m.changed);
}

TEST(Material, UpdateNotesEachChangeOnceAndNaNAlways) {
    Material m;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        // Takes the NaN as a parameter because lambdas without captures are what converts to a
        // plain function pointer.
        void (*change)(Material&, float);
        bool again;  // still a change at the next update
    };
    const Case cases[] = {
        {"ambient", [](Material& m, float) { m.ambient.y = 0.5f; }, false},
        {"specular", [](Material& m, float) { m.specular.w = 2; }, false},
        {"shiny", [](Material& m, float) { m.shiny = 10; }, false},
        {"diffuse red", [](Material& m, float) { m.diffuse.x = 0.25f; }, false},
        {"NaN ambient", [](Material& m, float n) { m.ambient.z = n; }, true},
        {"NaN diffuse", [](Material& m, float n) { m.diffuse.x = n; }, true},
    };
    for (const Case& c : cases) {
        Material fresh;
        c.change(fresh, nan);
        fresh.update();
        EXPECT_TRUE(fresh.changed) << c.name;
        fresh.update();
        // update remembers the values it has seen, so an ordinary change is reported once. NaN
        // differs even from itself, so the comparison with the remembered value fails at every
        // update.
        EXPECT_EQ(fresh.changed, c.again) << c.name;
    }
    m.update();
    EXPECT_FALSE(m.changed);
}

TEST(Material, AlphaBelowOneMovesTheUsersOnce) {
    MaterialScene s;
    s.material->diffuse.x = 0.5f;  // the colour alone moves nothing
    s.material->update();
    EXPECT_EQ(s.scene.nonstaticObjects.size(), 2u);

    s.material->diffuse.w = 0.5f;
    // Alpha goes from 1 to 0.5, and both users change lists, keeping their order.
    s.material->update();
    EXPECT_TRUE(s.scene.nonstaticObjects.empty());
    ASSERT_EQ(s.scene.transparentObjects.size(), 2u);
    EXPECT_EQ(s.scene.transparentObjects[0], &s.a);
    EXPECT_EQ(s.scene.transparentObjects[1], &s.b);

    // Nothing moves back, and a mesh already transparent is not listed twice.
    s.material->diffuse.w = 1;
    // This update makes 1 the remembered alpha, so the 0.25 below is a fresh drop from opaque.
    // Without it the second drop would not be tested.
    s.material->update();
    s.material->diffuse.w = 0.25f;
    s.material->update();
    EXPECT_TRUE(s.scene.nonstaticObjects.empty());
    EXPECT_EQ(s.scene.transparentObjects.size(), 2u);
}

TEST(Material, AlphaMovesOnlyUsersInUseAndFindsEachInTheNonstaticList) {
    MaterialScene s;
    s.material->userCount = 0;  // listed users without a count stay
    s.material->diffuse.w = 0.5f;
    s.material->update();
    EXPECT_EQ(s.scene.nonstaticObjects.size(), 2u);

    // Built while s is alive, so it saves s's level. Destruction runs in reverse order, t before
    // s, which brings back the original level at the end.
    MaterialScene t;
    // Takes a off the nonstatic list but leaves it among the material's users. The move still puts
    // it on the transparent list and reports the failed search in the renderer log.
    t.scene.nonstaticObjects.erase(0);  // a user that is not nonstatic
    t.material->diffuse.w = 0.5f;
    t.material->update();
    EXPECT_EQ(t.scene.transparentObjects.size(), 2u);
    EXPECT_TRUE(t.scene.nonstaticObjects.empty());
    EXPECT_NE(scripttest::channelLog("renderer").find("MAJOR ERROR LOLOLOL"), std::string::npos);
}

TEST(Material, KindWordsOfTheSlots) {
    struct Case {
        const char* word;
        int add, remove;
    };
    // Adding knows more words than deleting: base, the numbered colours with a space and the cube
    // sides can add, but only a slot's own word can delete. Case does not matter, the space does:
    // Color 1 is known, color1 is not. An unknown word gives -1.
    const Case cases[] = {
        {"diffuse", SLOT_DIFFUSE, SLOT_DIFFUSE},
        {"BASE", SLOT_DIFFUSE, -1},
        {"Color 1", SLOT_LAYER1, -1},
        {"front", SLOT_LAYER1, -1},
        {"left", SLOT_LAYER2, -1},
        {"color 3", SLOT_LAYER3, -1},
        {"MASK 3", SLOT_MASK3, -1},
        {"back", SLOT_MASK1, -1},
        {"right", SLOT_MASK2, -1},
        {"bottom", SLOT_MASK3, -1},
        {"mask2", SLOT_MASK2, SLOT_MASK2},
        {"Bump", SLOT_BUMP, SLOT_BUMP},
        {"displacement", SLOT_DISPLACEMENT, SLOT_DISPLACEMENT},
        {"layer3", SLOT_LAYER3, SLOT_LAYER3},
        {"color1", -1, -1},
        {"shine", -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(materialSlotForAdd(c.word), c.add) << c.word;
        EXPECT_EQ(materialSlotForDelete(c.word), c.remove) << c.word;
    }
}

TEST(Material, TextureNamesFromTheRelativeText) {
    const std::pair<const char*, const char*> cases[] = {
        {"textures/stone.bmp", "stone"}, {"maps/my.wall.tga", "mywall"}, {"noextension", ""}, {"../a/b.c.d", "bc"}};
    // The folder and the last extension are dropped, then the remaining dots: maps/my.wall.tga
    // gives mywall. Without any extension the name is empty.
    for (const auto& c : cases) EXPECT_EQ(textureNameFromPath(c.first), c.second) << c.first;
}

TEST(Material, AddAndDeleteTextureFailures) {
    scripttest::host();
    MaterialScene s;
    scripttest::clearConsole();
    EXPECT_FALSE(s.material->addTexture("diffuse", Path("")));
    EXPECT_EQ(scripttest::lastMessage(), "error, bad texture file");
    EXPECT_FALSE(s.material->addTexture("diffuse", Path("maps/missing.bmp")));
    EXPECT_EQ(scripttest::lastMessage(), "Material::addTexture error, file 'maps/missing.bmp' not found!");
    // Neither failure may leave a trace in the level: no texture counted and none listed.
    EXPECT_EQ(s.scene.textureCount, 0u);
    EXPECT_TRUE(s.scene.textures.empty());

    // Set by hand; the level has no textures, so the deletion is seen only in the slot and in the
    // users' dirty flag.
    s.material->textureSlots[SLOT_BUMP] = 4;
    s.a.dirty = false;
    EXPECT_TRUE(s.material->deleteTexture("BUMP"));
    EXPECT_EQ(s.material->textureSlots[SLOT_BUMP], -1);
    EXPECT_TRUE(s.material->deleteTexture("bump"));  // an empty slot too
    EXPECT_TRUE(s.a.dirty);
    // base is a word for adding only.
    EXPECT_FALSE(s.material->deleteTexture("base"));
    EXPECT_EQ(scripttest::lastMessage(), "unknown texture type base");
}

TEST(Material, RecordBytes) {
    Material m;
    m.name = "rock";
    m.shader = 2;
    m.diffuse = FloatVector4d(0.5f, 0.25f, 1, 0.75f);
    m.uvLayers[1].scale = FloatVector2d(6, 1);
    m.shiny = 20;
    m.textureSlots[9] = 3;
    std::ostringstream out;
    EXPECT_EQ(m.write(&out), 1);
    const std::string bytes = out.str();
    // An ASSERT, because the readers below copy from fixed offsets and a shorter record would be
    // read past its end.
    ASSERT_EQ(static_cast<int>(bytes.size()), m.size());
    EXPECT_EQ(bytes.size(), 297u);
    // Length of the name part: a 4-byte count, the four letters of rock and a closing zero. The
    // other 288 bytes have fixed offsets from here.
    const int n = 9;
    auto i32 = [&](size_t at) {
        int32_t v;
        // Copied byte by byte because offsets counted from 9 are not aligned for an int or a
        // float.
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    auto f32 = [&](size_t at) {
        float v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    // The explicit length 9 is needed: without it the string would end at the first zero byte.
    EXPECT_EQ(bytes.substr(0, n), std::string("\x04\0\0\0rock\0", 9));
    EXPECT_EQ(i32(n), 2);
    EXPECT_EQ(bytes.substr(n + 4, 16), std::string(16, '\0'));
    EXPECT_EQ(f32(n + 4 + 16), 0.5f);
    // Diffuse starts at n + 20, so its fourth float, the alpha, lies 12 bytes on, at n + 32.
    EXPECT_EQ(f32(n + 4 + 28), 0.75f);
    // Each UV transform takes 16 bytes, with the scale 8 bytes in. Seven of them from n + 132 end
    // at n + 244, where shiny follows.
    EXPECT_EQ(f32(n + 132 + 16 + 8), 6);  // layer 1 scale x
    EXPECT_EQ(f32(n + 244), 20);
    EXPECT_EQ(i32(n + 248), -1);
    // Slots are 4 bytes each, so slot 9 is 36 bytes in; ten of them fill the record to n + 288.
    EXPECT_EQ(i32(n + 248 + 36), 3);

    Material unnamed;
    // An empty name is stored as its count alone, without the closing zero: 4 + 288.
    EXPECT_EQ(unnamed.size(), 292);
}

TEST(MaterialScript, PublishedOnceWhenFirstUsedWithLiveFieldsAndMethods) {
    using scripttest::eval;
    Script* host = scripttest::host();
    // The tables live as long as the process: the level stays.
    static Level* scene = [] {
        Level* made = new Level;
        made->scriptInit(false);
        return made;
    }();
    Level* saved = level;
    level = scene;
    scene->materials.pushBack(Material());
    Material* stone = scene->materials.back();
    stone->name = "stone";
    scene->materialMap["stone"] = stone;
    // With a user count of 0, update leaves the material out of the Lua table.
    stone->update();
    EXPECT_EQ(eval("mat.stone"), "nil");  // not in use yet

    stone->userCount = 1;
    stone->update();
    EXPECT_EQ(eval("mat.stone.shiny"), "50");
    EXPECT_EQ(eval("mat.stone.uv5.scale.y"), "1");
    EXPECT_EQ(eval("mat.stone.uv6"), "nil");
    // The Lua fields reach into the C++ object itself, so the values are there without another
    // update; a is the w of the vector.
    host->run("mat.stone.diffuse.a = 0.5; mat.stone.uvLightmap.pos.x = 2");
    EXPECT_EQ(stone->diffuse.w, 0.5f);
    EXPECT_EQ(stone->uvLightmap.pos.x, 2);

    scripttest::clearConsole();
    stone->shader = 2;  // an environment map
    // The shader name is matched with its case, so this call leaves the 2 in place.
    host->run("mat.stone:shader('builtin', 'Multitexturing')");
    EXPECT_EQ(stone->shader, 2u);
    host->run("mat.stone:shader('builtin', 'multitexturing')");
    EXPECT_EQ(stone->shader, 1u);
    host->run("mat.stone:shader('builtin')");
    EXPECT_EQ(scripttest::lastMessage(), "shader set error, bad arguments");
    host->run("mat.stone:addTexture('diffuse', 3)");
    EXPECT_EQ(scripttest::lastMessage(), "add texture error, bad arguments");
    host->run("mat.stone:deleteTexture('glow')");
    EXPECT_EQ(scripttest::lastMessage(), "unknown texture type glow");
    // The method goes by the name field of the table it is called on, so borrowing it for a table
    // with an empty name fails.
    host->run("local t = {name = ''} t.addTexture = mat.stone.addTexture t:addTexture('diffuse', 'a.bmp')");
    EXPECT_EQ(scripttest::lastMessage(), "eror, material name bad");

    // Once published, never again.
    host->run("mat.stone = nil");
    // Going back to 0 and up to 1 repeats the step that published the material before; the entry
    // removed by the script must stay away.
    stone->userCount = 0;
    stone->update();
    stone->userCount = 1;
    stone->update();
    EXPECT_EQ(eval("mat.stone"), "nil");

    Material unnamed;
    EXPECT_EQ(scene->luaUpload(&unnamed), 0);
    // Reached even when a check fails, since the checks above are all EXPECT and do not leave the
    // test.
    level = saved;
}
