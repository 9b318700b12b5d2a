// The material editor's kind test with the thumbnails' textures, and the
// file callback's slot and shader bits. The window on the real frame is
// tested in tests/gl/editor_uv_material_gl_test.cpp.

#include "EditorMaterial.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "ScriptConsole.hpp"
#include "editor.hpp"
#include "level.hpp"
#include "material.hpp"
#include "objects.hpp"
#include "script_test_support.hpp"
#include "texture_image.hpp"

namespace {

// A current level with one material, one selected mesh and two textures
// whose GL names are 21 and 22.
struct MaterialWindowScene {
    Level scene;
    Level* saved = level;
    Object mesh;
    Material* material;
    MaterialWindowScene() {
        scripttest::host();
        level = &scene;
        scene.materials.pushBack(Material());
        material = scene.materials[0];
        mesh.material = 0;
        for (unsigned name : {21u, 22u}) {
            TextureImage image;
            image.glName(name);
            scene.textures.pushBack(image);
        }
        selectedObjects.push_back(&mesh);
    }
    ~MaterialWindowScene() {
        selectedObjects.clear();
        scene.water = nullptr;
        level = saved;
    }
};

TEST(EditorMaterial, TheKindComesFromTheShaderWordThenTheWater) {
    struct Case {
        unsigned word;
        bool water;
        const char* kind;
        std::vector<int> textures;  // diffuse holds texture 0 (GL 21), displacement texture 1 (GL 22)
    };
    const Case cases[] = {
        {0, false, "Standard", {21, -1, 22, -1, -1, -1}},
        {1, false, "Multitexturing", {21, -1, -1, -1, -1, -1, -1}},
        {2, false, "Environment Map", {21, -1, -1, -1, -1, -1, -1}},
        {0, true, "Water", {21, -1, 22}},
        {2, true, "Environment Map", {21, -1, -1, -1, -1, -1, -1}},
        {6, false, "Standard", {21, -1, 22, -1, -1, -1}},
        {6, true, "Water", {21, -1, 22}},
    };
    for (const Case& c : cases) {
        MaterialWindowScene s;
        s.material->textureSlots[SLOT_DIFFUSE] = 0;
        s.material->textureSlots[SLOT_DISPLACEMENT] = 1;
        s.material->shader = c.word;
        if (c.water) s.scene.water = &s.mesh;
        String kind;
        Array<int> textures;
        getShader(s.material, &kind, &textures);
        EXPECT_EQ(kind, c.kind) << c.word << " water " << c.water;
        EXPECT_EQ(std::vector<int>(textures.begin(), textures.end()), c.textures) << c.word << " water " << c.water;
    }
}

// The displacement bit needs neither multitexturing (1) nor the bit itself
// (4) set; the specular bit neither multitexturing nor itself (8).
TEST(EditorMaterial, TheFileCallbackSetsTheBitsTheFilledSlotsAskFor) {
    struct Case {
        unsigned word;
        bool displacement, specular;
        unsigned after;
    };
    const Case cases[] = {
        {0, true, false, 4}, {2, true, false, 6},  {1, true, true, 1},  {0, false, true, 8},
        {2, true, true, 14}, {0, false, false, 0}, {4, true, false, 4}, {3, true, true, 3},
    };
    for (const Case& c : cases) {
        MaterialWindowScene s;
        s.material->shader = c.word;
        if (c.displacement) s.material->textureSlots[SLOT_DISPLACEMENT] = 1;
        if (c.specular) s.material->textureSlots[SLOT_SPECULAR] = 1;
        applyMaterial = 0;
        applyType = "Reflection";
        dirty = false;
        scripttest::clearConsole();
        openCallback("no/such/file.bmp");
        EXPECT_EQ(s.material->shader, c.after) << c.word << " " << c.displacement << c.specular;
        EXPECT_TRUE(dirty);
        EXPECT_EQ(console()->messages.front().text, "apply no/such/file.bmp");
    }
    dirty = false;
}

// A material index that no longer names a material of the current level
// (another level was opened meanwhile) adds nothing anywhere.
TEST(EditorMaterial, TheFileCallbackForAMaterialThatIsGone) {
    MaterialWindowScene s;
    applyMaterial = 5;
    applyType = "Diffuse";
    openCallback("no/such/file.bmp");
    EXPECT_EQ(s.material->textureSlots[SLOT_DIFFUSE], -1);
    EXPECT_EQ(s.scene.textures.size(), 2u);
    applyMaterial = -1;
    dirty = false;
}

}  // namespace
