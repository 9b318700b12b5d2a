// The UV editor and the material editor on the real frame: ctrl-u shows the
// selected mesh's uvs as blue squares over a frame shaped like its diffuse
// texture and the translate tool drags them; ctrl-m shows the kind buttons,
// the slots of the material's kind and the level's materials, whose clicks
// change the material, and a thumbnail's file list fills its slot.

#include <gtest/gtest.h>

#include "EditorAlerts.hpp"
#include "EditorMaterial.hpp"
#include "EditorUv.hpp"
#include "bmp.hpp"
#include "editorButtons.hpp"
#include "editor_harness.hpp"
#include "image_test_support.hpp"
#include "material.hpp"
#include "objects.hpp"
#include "panel.hpp"
#include "project_test_support.hpp"
#include "textpanel.hpp"
#include "texture_image.hpp"

namespace {

class EditorSideWindowsGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!h.ready()) GTEST_SKIP() << "no display";
        h.restartEditor();
    }
    void TearDown() override {
        if (h.ready()) h.restartEditor();
    }

    // A triangle with the uvs (0, 0), (1, 0), (0.5, 1), using material 0.
    Object* mesh(const char* name) {
        Object* made = static_cast<Object*>(h.scene.add(name, "mesh").pointer);
        const FloatVector2d uvs[] = {{0, 0}, {1, 0}, {0.5f, 1}};
        for (const FloatVector2d& uv : uvs) {
            Vertex v;
            v.pos = FloatVector3d(uv.x, uv.y, -10);
            v.uv = uv;
            made->addVertex(v);
        }
        made->setVertexCount(3);
        made->material = 0;
        return made;
    }
    void select(Object* object, Array<int> triangles = {}) {
        selectedObjects.push_back(object);
        selectedPolygons.push_back(triangles);
        selectedEdges.push_back(Array<int>());
        selectedVertices.push_back(Array<int>());
    }
    // Clicks a text panel a few pixels inside its top-left corner (or, right
    // aligned, its top-right one).
    void clickText(const ObjectAddress& element) {
        const TextPanel* t = textAt(element);
        const float x = t->align == "right" ? t->pos.x - 4 : t->pos.x + 4;
        h.click(x, t->pos.y - 4);
    }

    EditorHarness h;
};

TEST_F(EditorSideWindowsGl, TheUvWindowShowsAndDragsTheSelectedTriangles) {
    h.scene.add("look", "material");
    TextureImage diffuse;
    diffuse.width = 1024;
    diffuse.height = 512;
    h.scene.textures.pushBack(diffuse);
    h.scene.materials[0]->textureSlots[SLOT_DIFFUSE] = 0;
    Object* quad = mesh("quad");
    select(quad, {0});

    editor.chooseTool("navigate");
    h.ctrlKey('u');
    ASSERT_TRUE(uvWindow.visible);
    EXPECT_EQ(toolCommandsStart, "Uv Tool\n\nmouse-l : Translate X\nmouse-m : Translate Y\nmouse-r : Translate Z");
    // Its one tool is ready at once; the translate button, while the window
    // has the input, chooses the window's translate and leaves the main
    // view's tool alone.
    EXPECT_TRUE(editor.toolActive("translate", "uv"));
    editor.forceActive("", "uv");
    setTranslate();
    EXPECT_TRUE(editor.toolActive("translate", "uv"));
    EXPECT_EQ(editor.activeTools["main"], "navigate");
    const Panel* frame = panelAt(uvWindow.texturePanel);
    EXPECT_FLOAT_EQ(frame->scale.x, 0.75f);
    EXPECT_FLOAT_EQ(frame->scale.y, 0.5f);
    EXPECT_FLOAT_EQ(frame->pos.x, 0.125f);
    EXPECT_FLOAT_EQ(frame->pos.y, -0.25f);

    // The squares are centred on the uvs in the frame as it was drawn.
    h.frame();
    ASSERT_GE(uvWindow.points.size(), 3u);
    const float left = frame->screenPos.x, top = frame->screenPos.y;
    const float w = frame->screenSize.x, hgt = frame->screenSize.y;
    ASSERT_GT(w, 0);
    EXPECT_GT(w, hgt) << "a wide texture's frame is wide";
    const FloatVector2d uvs[] = {{0, 0}, {1, 0}, {0.5f, 1}};
    for (int i = 0; i < 3; ++i) {
        const Panel* square = panelAt(uvWindow.points[i]);
        EXPECT_TRUE(square->visible);
        EXPECT_FLOAT_EQ(square->pos.x, left + uvs[i].x * w - 5) << i;
        EXPECT_FLOAT_EQ(square->pos.y, top - uvs[i].y * hgt + 5) << i;
    }
    const EditorHarness::Shot shot = h.shot();
    const Panel* last = panelAt(uvWindow.points[2]);
    const overlaygl::Rgb centre = shot.at(static_cast<int>(last->pos.x + 5), static_cast<int>(last->pos.y - 5));
    EXPECT_GT(centre.b, 200);
    EXPECT_LT(centre.r, 60);
    const overlaygl::Rgb inside = shot.at(static_cast<int>(left + w * 0.25f), static_cast<int>(top - hgt * 0.5f));
    EXPECT_GT(inside.r, 100) << "the half-white frame";

    // The translate tool: 10 pixels right with the left button moves u by
    // 10 pixels of the frame, so the squares follow the pointer.
    h.key('v');
    ASSERT_TRUE(editor.toolActive("translate", "uv"));
    h.moveTo(400, -300);
    h.press();
    h.moveTo(410, -300);
    h.release();
    EXPECT_NEAR(quad->getVertexRaw(0).uv.x, 10 / w, 1e-5);
    EXPECT_NEAR(quad->getVertexRaw(1).uv.x, 1 + 10 / w, 1e-5);
    EXPECT_NEAR(quad->getVertexRaw(2).uv.y, 1.0f, 1e-5);
    EXPECT_EQ(quad->getVertexRaw(0).layerUv[0].x, quad->getVertexRaw(0).uv.x) << "the layer uvs are rebuilt";

    // Closed, the window takes its help with it.
    h.ctrlKey('u');
    EXPECT_EQ(toolCommandsStart, toolHelpText("navigate"));
    h.ctrlKey('u');
    ASSERT_TRUE(uvWindow.visible);

    // Two objects selected: the window hides itself.
    select(mesh("other"));
    h.frame();
    EXPECT_FALSE(uvWindow.visible);
    EXPECT_FALSE(panelAt(uvWindow.texturePanel)->visible);
    EXPECT_FALSE(panelAt(uvWindow.points[0])->visible);
}

TEST_F(EditorSideWindowsGl, TheMaterialWindowEditsTheSelectedMeshsMaterial) {
    ProjectTree tree;
    conf = &h.settings;
    tree.file("game/one/wall.bmp", "");
    Path picture;
    picture.setAbsolute(String(tree.res + "/game/one/wall.bmp"));
    imagetest::Bytes red = {255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0};
    ASSERT_TRUE(::bmp.save(picture, imagetest::record(red, 2, 2, 3)));
    editor.projects = {"game"};
    editor.projectLevels = {{"one"}};
    editor.currentProject = editor.currentLevel = 0;

    h.scene.add("first", "material");
    h.scene.add("second", "material");
    Object* box = mesh("box");
    level->applyMaterial("box", "first");
    select(box);

    h.ctrlKey('m');
    ASSERT_TRUE(materialVisible);
    ASSERT_EQ(soPanel.size(), 5u);
    EXPECT_EQ(textAt(soPanel[0])->color, Color(1, 0, 0, 1)) << "Standard";
    for (size_t i = 1; i < 5; ++i) EXPECT_EQ(textAt(soPanel[i])->color, Color(1, 1, 1, 1)) << i;
    const Array<ObjectAddress>& titles = optTitle["Standard"];
    ASSERT_EQ(titles.size(), 6u);
    // The first title below the kind buttons, each thumbnail under its title.
    EXPECT_FLOAT_EQ(textAt(titles[0])->pos.x, 170.0f);
    EXPECT_FLOAT_EQ(textAt(titles[0])->pos.y, -115.0f);
    for (size_t j = 0; j < titles.size(); ++j) {
        EXPECT_TRUE(textAt(titles[j])->visible);
        const Panel* thumbnail = panelAt(optBitmaps["Standard"][j]);
        EXPECT_FLOAT_EQ(thumbnail->pos.x, textAt(titles[j])->pos.x + 20) << j;
        EXPECT_FLOAT_EQ(thumbnail->pos.y, textAt(titles[j])->pos.y - 30) << j;
    }
    EXPECT_EQ(textAt(titles[5])->caption, "Shinyness");
    EXPECT_FALSE(textAt(optTitle["Multitexturing"][0])->visible);
    ASSERT_EQ(matList.size(), 2u);
    EXPECT_EQ(textAt(matList[0])->caption, "first");
    EXPECT_EQ(textAt(matList[0])->color, Color(1, 0, 0, 1));

    // "Multitexturing": word 1, and its seven slots in the same frame.
    clickText(soPanel[1]);
    EXPECT_EQ(h.scene.materials[0]->shader, 1u);
    EXPECT_EQ(textAt(soPanel[1])->color, Color(1, 0, 0, 1));
    EXPECT_EQ(textAt(soPanel[0])->color, Color(1, 1, 1, 1));
    for (const ObjectAddress& title : optTitle["Multitexturing"]) EXPECT_TRUE(textAt(title)->visible);
    EXPECT_FALSE(textAt(titles[0])->visible);

    // "Custom" does nothing.
    clickText(soPanel[4]);
    EXPECT_EQ(h.scene.materials[0]->shader, 1u);
    EXPECT_EQ(textAt(soPanel[1])->color, Color(1, 0, 0, 1));

    // A material line gives the mesh that material.
    clickText(matList[1]);
    EXPECT_EQ(box->material, 1);
    EXPECT_EQ(textAt(soPanel[0])->color, Color(1, 0, 0, 1)) << "the new material's kind, Standard, at once";
    h.frame();
    EXPECT_EQ(textAt(matList[1])->color, Color(1, 0, 0, 1));
    EXPECT_EQ(textAt(matList[0])->color, Color(1, 1, 1, 1));
    // A line names the material now at its index.
    h.scene.materials[0]->name = "renamed";
    h.frame();
    EXPECT_EQ(textAt(matList[0])->caption, "renamed");
    // A material deleted while the window is open leaves no line behind it.
    h.scene.add("third", "material");
    h.frame();
    ASSERT_EQ(matList.size(), 3u);
    EXPECT_TRUE(textAt(matList[2])->visible);
    ASSERT_TRUE(material.deleteMaterial("third"));
    h.frame();
    EXPECT_FALSE(textAt(matList[2])->visible) << "the line of a material that is gone";
    EXPECT_TRUE(textAt(matList[1])->visible);

    // The "Color 1" thumbnail opens the level's folder; the picture chosen fills the slot.
    clickText(soPanel[1]);
    const Panel* thumbnail = panelAt(optBitmaps["Multitexturing"][1]);
    h.click(thumbnail->pos.x + 30, thumbnail->pos.y - 30);
    EXPECT_EQ(applyType, "Color 1");
    EXPECT_EQ(applyMaterial, 1);
    ASSERT_FALSE(openFiles.empty());
    h.frame();
    clickText(openFiles[0]);
    EXPECT_EQ(selectedFile, "game/one/wall.bmp");
    const Panel* open = panelAt(openOKB);
    scripttest::clearConsole();
    h.click(open->pos.x + 5, open->pos.y - 5);
    EXPECT_EQ(console()->messages.front().text, "apply game/one/wall.bmp");
    const int slot = h.scene.materials[1]->textureSlots[SLOT_LAYER1];
    ASSERT_GE(slot, 0);
    h.frame();
    EXPECT_EQ(thumbnail->mainTexture, h.scene.textures[slot].glName()) << "the thumbnail shows the texture";

    editor.clearSelection();
    h.ctrlKey('m');
    EXPECT_FALSE(materialVisible);
    EXPECT_FALSE(textAt(soPanel[0])->visible);
    EXPECT_FALSE(textAt(matList[0])->visible);
}

// A mesh without a material: the window stays hidden (and the state machine
// still closes it).
TEST_F(EditorSideWindowsGl, TheMaterialWindowWithoutAMaterial) {
    Object* bare = mesh("bare");
    bare->material = -1;
    select(bare);
    h.ctrlKey('m');
    EXPECT_FALSE(materialVisible);
    EXPECT_FALSE(panelAt(materialFade)->visible);
    h.ctrlKey('m');
    EXPECT_EQ(editor.activeGui, "main");
}

}  // namespace
