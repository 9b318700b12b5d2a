// The editor's side windows and the lightmap banner on the real frame, driven
// through the window callbacks: the explorer's click through the overlay's
// picking, the properties window's size field pressed and typed into, the
// banner of a rebuild request on its frame only and the rebuild's level.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "EditorAlerts.hpp"
#include "EditorExplorer.hpp"
#include "EditorProperties.hpp"
#include "editorLightmapRebuild.hpp"
#include "editorLightmapSizes.hpp"
#include "editor_harness.hpp"
#include "editor_test_support.hpp"
#include "objects.hpp"
#include "panel.hpp"
#include "textpanel.hpp"

namespace {

// The harness with one mesh "wall" in its level, nothing selected, and a
// scratch working folder, where the lightmap-size file goes.
class EditorWindowsGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!h.ready()) GTEST_SKIP() << "no display";
        h.restartEditor();
        wall = static_cast<Object*>(h.scene.add("wall", "mesh").pointer);
    }
    void TearDown() override {
        if (!h.ready()) return;
        h.restartEditor();
    }
    // A key held down over one frame, so that a shot can be that frame.
    EditorHarness::Shot shotWithKeyDown(unsigned char key) {
        Key(key, 0, 0);
        EditorHarness::Shot shot = h.shot();
        KeyUp(key, 0, 0);
        return shot;
    }

    EditorHarness h;
    ScratchLightmapSizes scratch;
    Object* wall = nullptr;
};

TEST_F(EditorWindowsGl, TheBannerShowsOnTheFrameOfTheRequestOnly) {
    // The wall selected and its bake a stand-in; an empty feed, which shows
    // nothing.
    selectedObjects.push_back(wall);
    for (Array<Array<int>>* entries : {&selectedPolygons, &selectedEdges, &selectedVertices})
        entries->push_back(Array<int>());
    bool (*const bake)(Object*, int, int) = bakeMeshLightmap;
    bakeMeshLightmap = [](Object*, int, int) { return true; };
    editorFeed.messages.clear();
    editorFeed.types.clear();
    const EditorHarness::Shot before = h.shot();
    const EditorHarness::Shot asked = shotWithKeyDown('b');
    EXPECT_TRUE(renderLMMode);
    const EditorHarness::Shot after = h.shot();
    EXPECT_FALSE(renderLMMode) << "carried out on the next frame";
    bakeMeshLightmap = bake;

    // 190 x 50 pixels, centred, 50 pixels above the bottom edge.
    const int left = EditorHarness::startWidth / 2 - 95, top = 100 - EditorHarness::startHeight;
    const auto changed = [&](const EditorHarness::Shot& shot, int l, int t, int r, int b) {
        int count = 0;
        for (int y = t; y >= b; --y)
            for (int x = l; x <= r; ++x) {
                const overlaygl::Rgb p = shot.at(x, y), q = before.at(x, y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++count;
            }
        return count;
    };
    EXPECT_GT(changed(asked, left + 2, top - 2, left + 187, top - 47), 185 * 45 * 9 / 10);
    EXPECT_EQ(changed(asked, left - 30, top + 30, left - 5, top - 45), 0) << "left of the banner";
    EXPECT_EQ(changed(after, left + 2, top - 2, left + 187, top - 47), 0);
}

// A level loaded after the current one is drawn first, and the rebuild runs
// in the first level's pass: the selection is the current level's, and so
// are the lights and the lightmaps its bake uses.
TEST_F(EditorWindowsGl, TheRebuildBakesInTheCurrentLevelWhenAnotherIsDrawnFirst) {
    Level shown;
    loadedLevels.pushBack(&shown);
    selectedObjects.push_back(wall);
    for (Array<Array<int>>* entries : {&selectedPolygons, &selectedEdges, &selectedVertices})
        entries->push_back(Array<int>());
    static const Level* bakedIn;
    bakedIn = nullptr;
    bool (*const bake)(Object*, int, int) = bakeMeshLightmap;
    bakeMeshLightmap = [](Object*, int, int) {
        bakedIn = level;
        return true;
    };
    h.key('b');
    h.frame();
    bakeMeshLightmap = bake;
    EXPECT_FALSE(renderLMMode);
    EXPECT_EQ(bakedIn, &h.scene);
    loadedLevels.erase(1);
    level = &h.scene;
}

TEST_F(EditorWindowsGl, ExplorerLineClickSelectsItsMesh) {
    h.ctrlKey('e');
    ASSERT_TRUE(doDrawExplorer);
    ASSERT_GE(explorerPanels.size(), 2u);
    const TextPanel* line = textAt(explorerPanels[1]);
    EXPECT_EQ(line->caption, "wall");
    h.click(line->pos.x + 5, line->pos.y - 4);
    ASSERT_EQ(selectedObjects.size(), 1u);
    EXPECT_EQ(selectedObjects[0], wall);
    h.frame();
    EXPECT_EQ(line->color, Color(1, 0, 0, 1)) << "selected, on the next frame";
    h.ctrlKey('e');
    EXPECT_FALSE(doDrawExplorer);
}

TEST_F(EditorWindowsGl, SizeFieldPressedAndTypedIntoIsSavedOnEnter) {
    selectedObjects.push_back(wall);
    for (Array<Array<int>>* entries : {&selectedPolygons, &selectedEdges, &selectedVertices})
        entries->push_back(Array<int>());
    h.ctrlKey('d');
    ASSERT_TRUE(propertiesVisible);
    EXPECT_EQ(textAt(lmTagW)->caption, "256");

    // The inner box of the width field, then of the height field: each press
    // commits and leaves only the pressed field active.
    const Panel* widthBox = panelAt(lmTagWBkgTop);
    const Panel* heightBox = panelAt(lmTagHBkgTop);
    h.click(widthBox->pos.x + 40, widthBox->pos.y - 8);
    EXPECT_TRUE(lmTagWActive);
    h.click(heightBox->pos.x + 40, heightBox->pos.y - 8);
    EXPECT_FALSE(lmTagWActive);
    EXPECT_TRUE(lmTagHActive);

    // The field's rim and its digits take the press as well as its inner box.
    const Panel* widthRim = panelAt(lmTagWBkg);
    h.click(widthRim->pos.x + 1, widthRim->pos.y - 13);
    EXPECT_TRUE(lmTagWActive) << "the rim";
    EXPECT_FALSE(lmTagHActive);
    const TextPanel* heightDigits = textAt(lmTagH);
    h.click(heightDigits->screenPos.x + 3, heightDigits->screenPos.y - heightDigits->screenSize.y / 2);
    EXPECT_FALSE(lmTagWActive);
    EXPECT_TRUE(lmTagHActive) << "the digits";

    for (char key : {'\b', '\b', '\b', '5', '1', '2'}) h.key(static_cast<unsigned char>(key));
    EXPECT_EQ(lmSizes["wall"].y, 512);
    h.key('\r');
    EXPECT_FALSE(lmTagHActive);
    EXPECT_EQ(textAt(lmTagH)->caption, "512");
    std::ostringstream expected;
    Map<String, IntVector2d> saved;
    saved["wall"] = IntVector2d{256, 512};
    writeLightmapSizes(expected, saved);
    EXPECT_EQ(readFile("_lightmapsizes.dat"), expected.str());
    h.ctrlKey('d');
    EXPECT_FALSE(propertiesVisible);
}

}  // namespace
