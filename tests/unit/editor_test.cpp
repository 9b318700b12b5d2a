// The editor's state and start-up: the element factory, the reference grid,
// the chrome that init leaves hidden, the camera hooks and the selection.
// The drawing of these elements is tested with a window (tests/gl).

#include "editor.hpp"

#include <gtest/gtest.h>

#include <string>

#include "Polygon2d.hpp"
#include "camera.hpp"
#include "editor_test_support.hpp"
#include "level.hpp"
#include "light.hpp"
#include "line2d.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "panel.hpp"
#include "textpanel.hpp"

namespace {

// How many elements the five editor lists hold.
struct ListSizes {
    // The counts are read by the member initialisers, so declaring a ListSizes takes a snapshot of
    // the global lists at that moment. A count added without an initialiser would keep `const
    // ListSizes before;` from compiling.
    size_t lines = editorLines.size();
    size_t textpanels = editorTextpanels.size();
    size_t panels = editorPanels.size();
    size_t lines2d = editorLines2d.size();
    size_t polygons2d = editorPolygons2d.size();
};

// Elements made here stay in the global lists, so every check compares two snapshots and none
// expects a list to start empty.
TEST(EditorAdd, MakesOneElementOfEachKindByItsTwoWrittenForms) {
    struct Case {
        const char* kind;
        int type;
        // A pointer to member, so each row names the one count that has to grow and the loop reads
        // it from either snapshot with `.*`.
        size_t ListSizes::*list;
    };
    const Case cases[] = {
        {"line", OBJECT_LINE_SPHERE_BOX, &ListSizes::lines},
        {"Line", OBJECT_LINE_SPHERE_BOX, &ListSizes::lines},
        {"textpanel", OBJECT_TEXT_PANEL, &ListSizes::textpanels},
        {"TextPanel", OBJECT_TEXT_PANEL, &ListSizes::textpanels},
        {"panel", OBJECT_PANEL, &ListSizes::panels},
        {"Panel", OBJECT_PANEL, &ListSizes::panels},
        {"line2d", OBJECT_LINE_2D, &ListSizes::lines2d},
        {"Line2d", OBJECT_LINE_2D, &ListSizes::lines2d},
        {"polygon2d", OBJECT_POLYGON_2D, &ListSizes::polygons2d},
        {"Polygon2d", OBJECT_POLYGON_2D, &ListSizes::polygons2d},
    };
    for (const Case& c : cases) {
        // The same name twice: both are made.
        for (int repeat = 0; repeat < 2; ++repeat) {
            const ListSizes before;
            ObjectAddress made = Editor::add("editorTestElement", c.kind);
            const ListSizes after;
            EXPECT_EQ(made.type, c.type) << c.kind;
            ASSERT_NE(made.pointer, nullptr) << c.kind;
            EXPECT_EQ(after.*c.list, before.*c.list + 1) << c.kind;
            // The kind's own list is already known to be one longer, so a total of one means the
            // other four lists show no net change.
            const size_t grown = (after.lines - before.lines) + (after.textpanels - before.textpanels) +
                                 (after.panels - before.panels) + (after.lines2d - before.lines2d) +
                                 (after.polygons2d - before.polygons2d);
            EXPECT_EQ(grown, 1u) << c.kind;
        }
    }
    // The last rows make 2D polygons, but those go to their own list, so the panel list still ends
    // with the element of the last "Panel" row.
    EXPECT_EQ(editorPanels.back()->name, "editorTestElement");
}

// The kind word has to match in full: other capitals, a missing "2d" or a trailing space all give
// the same answer as a taken name, with a null pointer and no list grown.
TEST(EditorAdd, OtherKindWordsMakeNothing) {
    for (const char* kind : {"PANEL", "LINE", "textPanel", "polygon", "", "panel "}) {
        const ListSizes before;
        ObjectAddress made = Editor::add("nothing", kind);
        const ListSizes after;
        EXPECT_EQ(made.type, OBJECT_NAME_TAKEN) << kind;
        EXPECT_EQ(made.pointer, nullptr) << kind;
        EXPECT_EQ(after.lines + after.textpanels + after.panels + after.lines2d + after.polygons2d,
                  before.lines + before.textpanels + before.panels + before.lines2d + before.polygons2d)
            << kind;
    }
}

// One init for the tests below; it makes its elements in the global lists.
class EditorInit : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The snapshot has to be taken before init,
    // because its counts serve the tests as the index of the first element init made.
    static void SetUpTestSuite() {
        editorTestFont();
        before = new ListSizes;
        started = new Editor;
        // Kept rather than checked here; the grid test looks at it.
        initResult = started->init();
    }
    // The started editor is kept, as the engine keeps its own: nothing
    // releases its quadric.
    static void TearDownTestSuite() { delete before; }
    // Static because googletest builds a new fixture object for each test, while all of them look
    // at the one started editor.
    static Editor* started;
    static ListSizes* before;
    static bool initResult;
};
Editor* EditorInit::started = nullptr;
ListSizes* EditorInit::before = nullptr;
bool EditorInit::initResult = false;

TEST_F(EditorInit, BuildsTheGridInOrder) {
    EXPECT_TRUE(initResult);
    // Asserted, since the loop indexes 82 entries: 41 lines for each of the two directions.
    ASSERT_EQ(started->gridLines.size(), 82u);
    for (int k = 0; k < 82; ++k) {
        const ObjectAddress& address = started->gridLines[k];
        // The cast below is not checked at run time, so the type tag has to be right before the
        // pointer is used.
        ASSERT_EQ(address.type, OBJECT_LINE_SPHERE_BOX);
        const Line3d* line = static_cast<Line3d*>(address.pointer);
        // Entries 0 to 40 are the X lines and 41 to 81 the Z lines. Entry 61, for example, has n =
        // 20 and at = 0: it is editorGridZ20, starting at (-20, 0, 0) with direction (40, 0, 0).
        const bool xLine = k < 41;
        const int n = k % 41;
        const float at = static_cast<float>(n - 20);
        EXPECT_EQ(line->name, std::string(xLine ? "editorGridX" : "editorGridZ") + std::to_string(n));
        const FloatVector3d start = xLine ? FloatVector3d(at, 0, -20) : FloatVector3d(-20, 0, at);
        // Not a unit vector: its length of 40 is the whole way from -20 to 20.
        const FloatVector3d direction = xLine ? FloatVector3d(0, 0, 40) : FloatVector3d(40, 0, 0);
        EXPECT_TRUE(line->start == start) << line->name;
        EXPECT_TRUE(line->direction == direction) << line->name;
        // n = 20 is the line through the origin, white in both directions; the others are dark
        // grey.
        const float grey = n == 20 ? 1.0f : 0.25f;
        EXPECT_EQ(line->colour, Color(grey, grey, grey, 1)) << line->name;
        EXPECT_FALSE(line->visible) << line->name;
    }
    // The grid lines are the 3D lines init made, in the list's order.
    ASSERT_EQ(editorLines.size(), before->lines + 82);
    EXPECT_EQ(editorLines[before->lines], started->gridLines[0].pointer);
}

TEST_F(EditorInit, BuildsTheFourBarsButtonByButton) {
    struct Case {
        // Three parallel lists: the same index in each belongs to the same button.
        const Array<ObjectAddress>* borders;
        const Array<ObjectAddress>* faces;
        const Array<ObjectAddress>* icons;
        const char* letter;
        size_t slots;
        int gap;            // the empty slot, -1 for none
        const char* first;  // the first button's label
    };
    const Case cases[] = {
        {&buttonsL, &buttonsLB, &buttonsLI, "L", 14, 8, "navigate"},
        {&buttonsR, &buttonsRB, &buttonsRI, "R", 6, -1, "Add Cube"},
        {&buttonsT, &buttonsTB, &buttonsTI, "T", 9, -1, "Open"},
        {&buttonsB, &buttonsBB, &buttonsBI, "B", 16, -1, "Frame Selected"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.borders->size(), c.slots) << c.letter;
        ASSERT_EQ(c.faces->size(), c.slots) << c.letter;
        ASSERT_EQ(c.icons->size(), c.slots) << c.letter;
        const std::string prefix = std::string("editorButton") + c.letter;
        for (size_t n = 0; n < c.slots; ++n) {
            // The gap keeps its place in all three lists as null pointers, so the indices after it
            // still agree. The loop has to move on before the casts below read through them. A gap
            // of -1 matches no slot.
            if (static_cast<int>(n) == c.gap) {
                EXPECT_EQ((*c.borders)[n].pointer, nullptr);
                EXPECT_EQ((*c.faces)[n].pointer, nullptr);
                EXPECT_EQ((*c.icons)[n].pointer, nullptr);
                continue;
            }
            // Faces and icons count the slots, the gap included.
            const Panel* face = static_cast<Panel*>((*c.faces)[n].pointer);
            const Panel* icon = static_cast<Panel*>((*c.icons)[n].pointer);
            // On the left bar slot 9 holds the ninth button, yet its face is editorButtonLB9 and
            // its icon editorButtonLI9.
            EXPECT_EQ(face->name, prefix + "B" + std::to_string(n));
            EXPECT_EQ(icon->name, prefix + "I" + std::to_string(n));
            EXPECT_NE(face->mouseLUpCallback, nullptr) << face->name;
            // The icon carries the face's callback although it is not clickable itself.
            EXPECT_EQ(icon->mouseLUpCallback, face->mouseLUpCallback) << icon->name;
            EXPECT_FALSE(icon->clickable) << icon->name;
            EXPECT_EQ(icon->scale.x, 50.0f);
            EXPECT_EQ(face->scale.x, 46.0f);
        }
        // Borders are named by label instead of number, as in "editorButtonLnavigate".
        EXPECT_EQ(static_cast<Panel*>((*c.borders)[0].pointer)->name, prefix + c.first);
    }
}

TEST_F(EditorInit, LeavesEverythingItMadeHidden) {
    // Starts at the snapshot, so panels that other tests left in the global list are not looked
    // at. The grid test checks the same for the 3D lines.
    for (size_t i = before->panels; i < editorPanels.size(); ++i)
        EXPECT_FALSE(editorPanels[i]->visible) << editorPanels[i]->name;
    for (size_t i = before->textpanels; i < editorTextpanels.size(); ++i)
        EXPECT_FALSE(editorTextpanels[i]->visible) << editorTextpanels[i]->name;
    // The four bar backgrounds and the nine chrome elements, under their handles' names.
    const std::pair<const ObjectAddress*, const char*> handles[] = {
        {&editorLeftBkg, "editorLeftBkg"},     {&editorRightBkg, "editorRightBkg"}, {&editorTopBkg, "editorTopBkg"},
        {&editorBottomBkg, "editorBottomBkg"}, {&tooltipBkg, "tooltipBkg"},         {&scriptBkg, "scriptBkg"},
        {&marqueeBkg, "marqueeBkg"},
    };
    for (const auto& handle : handles) {
        ASSERT_EQ(handle.first->type, OBJECT_PANEL) << handle.second;
        EXPECT_EQ(static_cast<Panel*>(handle.first->pointer)->name, handle.second);
    }
    const std::pair<const ObjectAddress*, const char*> texts[] = {
        {&tooltipText, "tooltipText"},   {&scriptText, "scriptText"},
        {&toolCommands, "toolCommands"}, {&stickyToolCommands, "stickyToolCommands"},
        {&solomode, "solomode"},         {&viewTitle, "viewTitle"},
    };
    for (const auto& handle : texts) {
        ASSERT_EQ(handle.first->type, OBJECT_TEXT_PANEL) << handle.second;
        EXPECT_EQ(static_cast<TextPanel*>(handle.first->pointer)->name, handle.second);
    }
}

// Reads the shared editor and the global handles as init left them, so no test of this suite may
// change them.
TEST_F(EditorInit, StartsWithTheDefaults) {
    EXPECT_EQ(started->orthoZoom, 60.0f);
    EXPECT_EQ(started->orbitDistance, 10.0f);
    EXPECT_EQ(started->activeGui, "main");
    EXPECT_EQ(started->cameraMode, "free");
    EXPECT_FALSE(started->marqueeActive);
    EXPECT_FALSE(started->visible);
    EXPECT_NE(started->quadric, nullptr);
    EXPECT_EQ(static_cast<TextPanel*>(tooltipText.pointer)->caption, "translate");
    EXPECT_EQ(static_cast<TextPanel*>(viewTitle.pointer)->caption, "Free Camera");
    EXPECT_EQ(static_cast<TextPanel*>(solomode.pointer)->caption, "Solo Mode");
    EXPECT_EQ(static_cast<TextPanel*>(scriptText.pointer)->caption, "[script]");
    EXPECT_EQ(toolCommandsStart, "Select Tool\n\nmouse-l : Select Objects");
    const Panel* left = static_cast<Panel*>(editorLeftBkg.pointer);
    EXPECT_EQ(left->scale.x, 50.0f);
    EXPECT_EQ(left->scale.y, 1200.0f);
    EXPECT_EQ(static_cast<Panel*>(editorBottomBkg.pointer)->pos.y, -700.0f);
}

TEST(EditorCameraHooks, FreezeTheCameraOnlyWhileTheEditorIsShown) {
    // The freeze flag before preCamera, between the two hooks, and again after postCamera, where
    // it has to equal frozenBefore. A camera that was already frozen therefore stays frozen.
    struct Case {
        bool shown;
        bool frozenBefore;
        bool frozenDuring;
    };
    const Case cases[] = {
        {true, false, true},
        {true, true, true},
        {false, false, false},
        {false, true, true},
    };
    // The hooks work on the global level. It is put back at the end because `scene` dies with this
    // test and would leave the pointer dangling.
    Level* savedLevel = level;
    Level scene;
    level = &scene;
    // One editor goes through all rows, so the third also shows that a hidden editor's postCamera
    // does not bring back the frozen state met in the second.
    Editor hooks;
    for (const Case& c : cases) {
        hooks.visible = c.shown;
        scene.camera->freeze = c.frozenBefore;
        hooks.preCamera();
        EXPECT_EQ(scene.camera->freeze, c.frozenDuring) << c.shown << c.frozenBefore;
        hooks.postCamera();
        EXPECT_EQ(scene.camera->freeze, c.frozenBefore) << c.shown << c.frozenBefore;
    }
    level = savedLevel;
}

TEST(EditorSelection, ClearEmptiesAllSixListsAndLeavesTheObjects) {
    Object* objects[3] = {new Object, new Object, new Object};
    Light light;
    NullObject null;
    for (Object* object : objects) {
        object->visible = true;
        selectedObjects.push_back(object);
        // The three sub-object lists get one entry per selected object, in the same order as
        // selectedObjects.
        selectedPolygons.push_back(Array<int>{0, 1});
        selectedEdges.push_back(Array<int>{3});
        selectedVertices.push_back(Array<int>{2});
    }
    // The light and the null live on the stack, so clearing may only drop the pointers and must
    // not delete what they point to.
    selectedLights.push_back(&light);
    selectedNulls.push_back(&null);
    // A temporary editor will do, since the selection is global and not part of an Editor.
    Editor().clearSelection();
    EXPECT_TRUE(selectedObjects.empty());
    EXPECT_TRUE(selectedPolygons.empty());
    EXPECT_TRUE(selectedEdges.empty());
    EXPECT_TRUE(selectedVertices.empty());
    EXPECT_TRUE(selectedLights.empty());
    EXPECT_TRUE(selectedNulls.empty());
    // The objects still belong to the test: reading the flag shows that clearing did not hide
    // them, and they are deleted only here.
    for (Object* object : objects) {
        EXPECT_TRUE(object->visible);
        delete object;
    }
    // Empty: nothing to do, nothing breaks.
    Editor().clearSelection();
    EXPECT_TRUE(selectedObjects.empty());
}

}  // namespace
