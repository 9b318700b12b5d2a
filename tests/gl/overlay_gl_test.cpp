// The overlay pass, the cursor, the letterbox bars and the debug views in the
// 800 x 600 window: what each leaves in the window's pixels, and what the
// debug views send to OpenGL (feedback mode).

#include <gtest/gtest.h>
#include "gl.hpp"

#include <string>
#include <vector>

#include "DrawMisc.hpp"
#include "DrawPanels.hpp"
#include "bmp.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "curve.hpp"
#include "editor.hpp"
#include "feedback_gl_support.hpp"
#include "level_test_support.hpp"
#include "mouseMac.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "overlay_gl_support.hpp"
#include "panel.hpp"
#include "scene_test_support.hpp"
#include "texture.hpp"

namespace {

using overlaygl::Rgb;

bool red(Rgb p) { return p.r > 200 && p.g < 50 && p.b < 50; }
bool green(Rgb p) { return p.g > 200 && p.r < 50 && p.b < 50; }
bool blue(Rgb p) { return p.b > 200 && p.r < 50 && p.g < 50; }
bool white(Rgb p) { return p.r > 240 && p.g > 240 && p.b > 240; }
bool black(Rgb p) { return p.r < 10 && p.g < 10 && p.b < 10; }

class OverlayGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
        mouse = Mouse();
        // As the engine's start-up leaves it.
        glDepthFunc(GL_LEQUAL);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // A plain panel of one colour: x from left, y from top down, at depth z.
    static Panel* plain(float left, float top, float width, float height, float z, Color color) {
        Panel* panel = new Panel;
        panel->pos = FloatVector3d(left, -top, z);
        panel->scale = FloatVector2d(width, height);
        panel->color = color;
        return panel;
    }

    overlaygl::WindowSettings settings;
    overlaygl::EditorItemsSetAside editorItems;
};

TEST_F(OverlayGl, PanelsDrawNearestLastAndTheEditorsOverTheLevel) {
    leveltest::CurrentLevel current;
    // A, B and C at one depth, made in that order: drawn B, C, A, so A lies
    // over C and C over B where they overlap.
    const Color r(1, 0, 0, 1), g(0, 1, 0, 1), b(0, 0, 1, 1);
    current.scene.panels = {plain(100, 100, 200, 100, 0, r), plain(400, 100, 100, 100, 0, g),
                            plain(200, 100, 250, 100, 0, b)};
    // A level panel near the viewer under an editor panel far from it.
    current.scene.panels.push_back(plain(100, 400, 200, 100, 90, r));
    editorPanels.push_back(plain(200, 400, 200, 100, -90, g));
    drawPanels();
    EXPECT_TRUE(red(overlaygl::pixel(150, 150)));
    EXPECT_TRUE(red(overlaygl::pixel(250, 150))) << "A over C";
    EXPECT_TRUE(blue(overlaygl::pixel(350, 150)));
    EXPECT_TRUE(blue(overlaygl::pixel(425, 150))) << "C over B";
    EXPECT_TRUE(green(overlaygl::pixel(475, 150)));
    EXPECT_TRUE(red(overlaygl::pixel(150, 450)));
    EXPECT_TRUE(green(overlaygl::pixel(250, 450))) << "the editor's panel over the level's";
    EXPECT_TRUE(white(overlaygl::pixel(600, 450)));
}

TEST_F(OverlayGl, BarsCoverTheWindowOutsideTheRatio) {
    settings.widescreenOn = true;
    // 800 x 600 at 2: a visible height of 400 from row 101 (the top bar's
    // extra row) to row 499.
    settings.widescreenRatio = 2;
    drawWidescreenPanel(0);
    for (int row : {0, 100, 500, 599}) EXPECT_TRUE(black(overlaygl::pixel(400, row))) << "row " << row;
    for (int row : {101, 300, 499}) EXPECT_TRUE(white(overlaygl::pixel(400, row))) << "row " << row;

    // A fade of 20: opaque outside, then the inner 20 rows from black to clear.
    glClear(GL_COLOR_BUFFER_BIT);
    drawWidescreenPanel(20);
    for (int row : {0, 80, 520, 599}) EXPECT_TRUE(black(overlaygl::pixel(400, row))) << "row " << row;
    int previous = -1;
    for (int row = 82; row <= 100; row += 6) {
        const Rgb p = overlaygl::pixel(400, row);
        EXPECT_GT(p.r, previous) << "row " << row << " lighter than the row above";
        EXPECT_LT(p.r, 255) << "row " << row;
        previous = p.r;
    }
    EXPECT_LT(overlaygl::pixel(400, 518).r, overlaygl::pixel(400, 502).r) << "the bottom bar darkens downwards";
    EXPECT_TRUE(white(overlaygl::pixel(400, 300)));

    // Wider than the ratio: side bars, the right one to the last column.
    settings.widescreenRatio = 1;
    glClear(GL_COLOR_BUFFER_BIT);
    drawWidescreenPanel(0);
    for (int column : {0, 99, 699, 799}) EXPECT_TRUE(black(overlaygl::pixel(column, 300))) << "column " << column;
    for (int column : {100, 400, 698}) EXPECT_TRUE(white(overlaygl::pixel(column, 300))) << "column " << column;

    settings.widescreenOn = false;
    glClear(GL_COLOR_BUFFER_BIT);
    drawWidescreenPanel(0);
    EXPECT_TRUE(white(overlaygl::pixel(400, 0)));
}

TEST_F(OverlayGl, CursorAtThePointerUpright) {
    // 16 x 16: the top half red, the bottom half blue (an image's rows count
    // from the bottom).
    std::vector<unsigned char> pixels;
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 16; ++column)
            pixels.insert(pixels.end(), {static_cast<unsigned char>(row < 8 ? 0 : 255), 0,
                                         static_cast<unsigned char>(row < 8 ? 255 : 0)});
    TempFolder folder;
    Path file;
    file.setAbsolute(folder / "cursor.bmp");
    ASSERT_TRUE(bmp.save(file, imageRecord(PixelArray::borrow(pixels.data(), pixels.size()), 16, 16, 3)));
    mouse.cursorTexture = texture.load(file);
    ASSERT_NE(mouse.cursorTexture, -1);
    mouse.cursorSize = FloatVector2d(16, 16);
    mouse.pos = FloatVector2d(200, -100);
    drawMouse();
    EXPECT_TRUE(red(overlaygl::pixel(204, 102)));
    EXPECT_TRUE(blue(overlaygl::pixel(204, 113)));
    EXPECT_TRUE(white(overlaygl::pixel(198, 102)));
    EXPECT_TRUE(white(overlaygl::pixel(204, 118)));

    mouse.cursorTexture = -1;
    mouse.color = FloatVector4d(0, 1, 0, 1);
    drawMouse();
    EXPECT_TRUE(green(overlaygl::pixel(204, 113))) << "a plain quad without a texture";

    glClear(GL_COLOR_BUFFER_BIT);
    mouse.virtualCursor = false;
    drawMouse();
    EXPECT_TRUE(white(overlaygl::pixel(204, 102))) << "the system's cursor only";
}

// The level's debug views seen from above: x and z of the world across the
// window (x 0 to 800, z 0 to 600 from the top), y towards the viewer.
feedbackgl::Primitives fromAbove(void (*view)()) {
    glViewport(0, 0, overlaygl::windowWidth, overlaygl::windowHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-400, 400, -300, 300, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return feedbackgl::feedback(view);
}

TEST_F(OverlayGl, BoxesByDistanceAndSoloName) {
    leveltest::CurrentLevel current;
    current.scene.camera->pos = DoubleVector3d(0, 0, 0);
    // Unit boxes whose centres lie at these distances along x.
    const float distances[] = {49.9f, 50, 200};
    const char* names[] = {"near", "edge", "far"};
    std::vector<std::unique_ptr<Object>> meshes;
    for (int i = 0; i < 3; ++i) {
        meshes.emplace_back(new Object);
        Object* mesh = meshes.back().get();
        mesh->name = names[i];
        mesh->worldBox.minX = distances[i] - 0.5f;
        mesh->worldBox.maxX = distances[i] + 0.5f;
        mesh->worldBox.minY = mesh->worldBox.minZ = -0.5f;
        mesh->worldBox.maxY = mesh->worldBox.maxZ = 0.5f;
        current.scene.objects.push_back(mesh);
    }
    struct Case {
        float limit;
        const char* solo;
        std::vector<float> centres;  // x of each box's centre point, in drawing order
    };
    const Case cases[] = {
        {0, "", {49.9f, 50, 200}},
        {50, "", {49.9f}},
        {50, "far", {200}},
        {0, "edge", {50}},
    };
    for (const Case& c : cases) {
        settings.drawbbDistance = c.limit;
        settings.drawbbSolo = c.solo;
        const feedbackgl::Primitives drawn = fromAbove(drawBB);
        ASSERT_EQ(drawn.pointsAt.size(), c.centres.size()) << c.limit << " '" << c.solo << "'";
        EXPECT_EQ(drawn.lines, 12 * static_cast<int>(c.centres.size()));
        for (size_t i = 0; i < c.centres.size(); ++i) EXPECT_NEAR(drawn.pointsAt[i].x - 400, c.centres[i], 1e-3);
    }
    current.scene.objects.clear();
}

TEST_F(OverlayGl, ImplicitElementsDrawTwice) {
    leveltest::CurrentLevel current;
    scenetest::SceneElements scene(current.scene.sceneGraph);
    NullObject* null = scene.null(nullptr, FloatVector3d(10, 0, 0));
    current.scene.nulls.push_back(null);
    const int once = fromAbove([] { level->nulls[0]->draw(); }).lines;
    ASSERT_GT(once, 0);
    EXPECT_EQ(fromAbove(drawImplicit).lines, 2 * once);
    current.scene.nulls.clear();
}

}  // namespace
