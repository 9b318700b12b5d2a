// The editor's creation of lights, cubes and grids: free names, the meshes'
// geometry, the selection and framing they leave, the undo pairs they record
// and the Lua editor table that replays them.

#include "editorCreate.hpp"

#include <gtest/gtest.h>

#include <string>

#include "camera.hpp"
#include "editor.hpp"
#include "editor_test_support.hpp"
#include "level.hpp"
#include "light.hpp"
#include "objects.hpp"

namespace {

using scripttest::lastMessage;

// The count test comes first, so a missing name answers null and is never looked up with [].
Object* meshNamed(Level& l, const char* name) { return l.objectMap.count(name) ? l.objectMap[name] : nullptr; }

// Every triangle of the mesh turns counter-clockwise seen from the side its
// corners' normal points to.
void expectOutwardTriangles(const Object* mesh) {
    // Corners are read in threes. One or two left over at the end would be skipped here, which is
    // why madeMesh checks the exact count first.
    for (int t = 0; 3 * t + 2 < static_cast<int>(mesh->vertices.size()); ++t) {
        const Vertex& a = mesh->vertices[3 * t];
        const Vertex& b = mesh->vertices[3 * t + 1];
        const Vertex& c = mesh->vertices[3 * t + 2];
        // The cross product of the two edges leaving a. With a at the origin, b = (0, 0, 1) and c
        // = (1, 0, 0) it is (0, 1, 0), so that order of corners faces up.
        const FloatVector3d facing = (b.pos - a.pos) % (c.pos - a.pos);
        const float along = facing.x * a.normal.x + facing.y * a.normal.y + facing.z * a.normal.z;
        // Strictly greater than zero: a triangle with no area has a zero cross product and fails
        // as well as one that is turned inwards.
        EXPECT_GT(along, 0) << mesh->name << " triangle " << t;
        // Only a's normal enters the product above, so the other two corners must share it for the
        // result to hold for the whole triangle.
        EXPECT_TRUE(a.normal == b.normal && b.normal == c.normal) << mesh->name << " triangle " << t;
    }
}

// The first vertex carries marker 3, the last 1 and those between 0, so a second list started
// inside the mesh would show up as an extra 3 or 1. An empty mesh passes, as last is then -1 and
// the loop does not run.
void expectMarkers(const Object* mesh) {
    const int last = static_cast<int>(mesh->vertices.size()) - 1;
    for (int i = 0; i <= last; ++i) EXPECT_EQ(mesh->vertices[i].marker, i == 0 ? 3 : i == last ? 1 : 0) << i;
}

// The mesh the action made under that name, with its vertices in use, one
// triangle list, every triangle facing out; null when it is not there whole.
const Object* madeMesh(Level& l, void (*action)(), const char* name, int count) {
    // The action has to run before the lookup. Both the count in use and the size of the vertex
    // array must match, so spare vertices at the end fail too. ASSERT macros cannot be used in a
    // function that returns a value, so a failure is recorded by hand and the null tells the
    // caller to stop.
    action();
    const Object* mesh = meshNamed(l, name);
    if (!mesh || mesh->getVertexCount() != count || mesh->vertices.size() != static_cast<size_t>(count)) {
        ADD_FAILURE() << name << " not made with " << count << " vertices";
        return nullptr;
    }
    expectMarkers(mesh);
    expectOutwardTriangles(mesh);
    return mesh;
}

}  // namespace

// The first of a kind takes the bare word, the next ones add 0, 1 and so on. With "cube" removed
// while "cube0" and "cube1" remain, the next cube fills the gap as "cube" and does not go on to
// "cube2".
TEST(EditorCreate, NamesAreTheLowestFreeOnesAndAFreedNameComesBack) {
    EditedLevel edited;
    Level& l = edited.scene;
    for (int i = 0; i < 3; ++i) addCubeAction();
    EXPECT_TRUE(meshNamed(l, "cube") && meshNamed(l, "cube0") && meshNamed(l, "cube1"));
    ASSERT_TRUE(l.remove("cube"));
    addCubeAction();
    EXPECT_TRUE(meshNamed(l, "cube"));
    EXPECT_EQ(lastMessage(), "Cube 'cube' added");
    addGridAction();
    addGridAction();
    EXPECT_TRUE(meshNamed(l, "grid") && meshNamed(l, "grid0"));
    EXPECT_EQ(lastMessage(), "Grid 'grid0' added");
}

// Every kind whose name Level::add refuses blocks a name; other kinds do not.
TEST(EditorCreate, ANameAnyElementKindOfTheAddTestHoldsIsPassedOver) {
    // The type is the word given to Level::add for the element that takes the name first; blocks
    // says whether the new element must then move on to the name with 0.
    struct Case {
        const char* type;
        bool blocks;
    };
    const Case cases[] = {{"mesh", true},       {"camera", true},    {"particles", true},  {"panel", true},
                          {"thumbnails", true}, {"instance", true},  {"sphere", true},     {"disk", true},
                          {"spotlight", true},  {"material", false}, {"textpanel", false}, {"null", false}};
    for (const Case& c : cases) {
        for (auto [base, action] : {std::pair<const char*, void (*)()>{"light", addPointLightAction},
                                    {"spotlight", addSpotlightAction},
                                    {"cube", addCubeAction},
                                    {"grid", addGridAction}}) {
            // A new level for each pair of kind and action, so that only the element added next
            // can hold the base name.
            EditedLevel edited;
            Level& l = edited.scene;
            ASSERT_NE(l.add(base, c.type).pointer, nullptr) << c.type;
            action();
            // A camera called "cube" pushes the new cube to "cube0", while a material called
            // "cube" leaves it "cube".
            const std::string expected = std::string(base) + (c.blocks ? "0" : "");
            // Meshes are found in objectMap and lights in lightMap, so one check over both serves
            // all four actions.
            const bool made = l.objectMap.count(expected) || l.lightMap.count(expected);
            EXPECT_TRUE(made) << c.type << " named " << base;
        }
    }
}

TEST(EditorCreate, TheCubeIsSixFacesEachOnItsOwnSixthOfTheTexture) {
    EditedLevel edited;
    // 36 vertices are 6 faces of 2 triangles with 3 corners each, so face n owns vertices 6n to 6n
    // + 5.
    const Object* cube = madeMesh(edited.scene, addCubeAction, "cube", 36);
    ASSERT_NE(cube, nullptr);
    for (int face = 0; face < 6; ++face) {
        // The lows start at the top of the texture range and the highs at the bottom, so the
        // corners themselves set them. Face 2, for example, must end with u from 2/6 to 3/6 and v
        // from 0 to 1.
        float lowU = 1, highU = 0, lowV = 1, highV = 0;
        for (int i = 6 * face; i < 6 * face + 6; ++i) {
            const Vertex& v = cube->vertices[i];
            // Every corner on the face's side of the cube.
            EXPECT_EQ(v.pos.x * v.normal.x + v.pos.y * v.normal.y + v.pos.z * v.normal.z, 1) << i;
            lowU = std::min(lowU, v.uv.x);
            highU = std::max(highU, v.uv.x);
            lowV = std::min(lowV, v.uv.y);
            highV = std::max(highV, v.uv.y);
        }
        EXPECT_EQ(lowU, static_cast<float>(face) / 6.0f) << face;
        EXPECT_EQ(highU, static_cast<float>(face + 1) / 6.0f) << face;
        EXPECT_EQ(lowV, 0) << face;
        EXPECT_EQ(highV, 1) << face;
    }
    EXPECT_EQ(cube->scale, FloatVector3d(1, 1, 1));
    EXPECT_EQ(cube->material, 0);
}

TEST(EditorCreate, TheGridCoversTenByTenSquaresSeenFromAbove) {
    EditedLevel edited;
    // 10 by 10 squares of 2 triangles with 3 corners each make 600 vertices.
    const Object* grid = madeMesh(edited.scene, addGridAction, "grid", 600);
    ASSERT_NE(grid, nullptr);
    struct Case {
        int index;
        FloatVector3d pos;
        FloatVector2d uv;
    };
    // Vertex 6 opens the second square, one step along z, so squares are laid out along z first.
    // The texture runs once over the grid: u is (x + 5) / 10 and v is (z + 5) / 10, which gives 1
    // and 0.9 for the last vertex at (5, 0, 4).
    const Case cases[] = {
        {0, {-5, 0, -5}, {0, 0}},
        {6, {-5, 0, -4}, {0, 0.1f}},
        {599, {5, 0, 4}, {1, 9 * 0.1f}},  // the products of 0.1, not the nearest tenths
    };
    for (const Case& c : cases) {
        const Vertex& v = grid->vertices[c.index];
        EXPECT_EQ(v.pos, c.pos) << c.index;
        EXPECT_EQ(v.uv, c.uv) << c.index;
        EXPECT_EQ(v.normal, FloatVector3d(0, 1, 0)) << c.index;
    }
    // Undone it goes; redone it comes back as it was made.
    ASSERT_EQ(editor.undoHistory.undoScripts.size(), 1u);
    // The vertices are kept before the undo because the mesh leaves the level with it; grid is
    // looked up again after the redo and the old pointer is not used.
    Array<Vertex> made = grid->vertices;
    ASSERT_TRUE(editor.undoHistory.undo());
    EXPECT_EQ(edited.scene.objectMap.count("grid"), 0u);
    ASSERT_TRUE(editor.undoHistory.redo());
    grid = edited.scene.objectMap.valueOr("grid", nullptr);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->vertices.size(), made.size());
    for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(grid->vertices[i].pos, made[i].pos) << i;
    // The grid is selected once after its redo, unlike a cube, whose redo leaves it in the list
    // twice.
    ASSERT_EQ(selectedObjects.size(), 1u);
    EXPECT_EQ(selectedObjects[0], grid);
}

TEST(EditorCreate, AMeshOnALevelWithoutMaterialsGetsTheDefaultOne) {
    // Each action gets its own level, since the first mesh already adds the material and would
    // hide whether the second one can.
    for (void (*action)() : {addCubeAction, addGridAction}) {
        EditedLevel edited;
        ASSERT_EQ(edited.scene.materials.size(), 0u);
        action();
        ASSERT_EQ(edited.scene.materials.size(), 1u);
        EXPECT_EQ(edited.scene.materials[0]->name, "default");
        ASSERT_EQ(edited.scene.objects.size(), 1u);
        EXPECT_EQ(edited.scene.objects[0]->material, 0);
    }
}

TEST(EditorCreate, ALightIsTheOnlySelectedThingAndRecordsItsPair) {
    struct Case {
        void (*action)();
        const char* name;
        bool spot;
        const char* redo;
    };
    const Case cases[] = {
        {addPointLightAction, "light", false, "editor.add('light')"},
        {addSpotlightAction, "spotlight", true, "editor.add('spotlight')"},
    };
    for (const Case& c : cases) {
        EditedLevel edited;
        // The cube leaves a mesh selected, so the light has something to clear; its own messages
        // are wiped before the light is added.
        addCubeAction();
        scripttest::clearConsole();
        c.action();
        ASSERT_EQ(edited.scene.lightMap.count(c.name), 1u) << c.name;
        const Light* light = edited.scene.lightMap[c.name];
        EXPECT_EQ(light->spot, c.spot);
        EXPECT_EQ(light->pos, FloatVector3d(0, 0, 0));
        EXPECT_TRUE(selectedObjects.empty() && selectedNulls.empty() && selectedPolygons.empty());
        ASSERT_EQ(selectedLights.size(), 1u);
        EXPECT_EQ(selectedLights[0], light);
        // The undo deselects before it deletes, so no selection list still holds the light once it
        // is gone.
        EXPECT_EQ(editor.undoHistory.undoScripts.back(),
                  std::string("editor.deselectAll();level.delete('") + c.name + "')");
        EXPECT_EQ(editor.undoHistory.redoScripts.back(), c.redo);
        EXPECT_TRUE(console()->messages.empty()) << c.name;  // a light writes nothing
    }
}

TEST(EditorCreate, ACubeIsTheOnlySelectedMeshFramedWithItsPairAndOneLine) {
    EditedLevel edited;
    addPointLightAction();
    Light* light = selectedLights[0];
    addCubeAction();
    scripttest::clearConsole();  // the first also made the default material
    addCubeAction();
    const Object* cube = meshNamed(edited.scene, "cube0");
    ASSERT_NE(cube, nullptr);
    ASSERT_EQ(selectedObjects.size(), 1u);
    EXPECT_EQ(selectedObjects[0], cube);
    // The reverse does not mirror the light's case: adding a light clears selected meshes, but
    // adding a cube keeps selected lights.
    ASSERT_EQ(selectedLights.size(), 1u);  // the light stays selected
    EXPECT_EQ(selectedLights[0], light);
    // These three lists run parallel to selectedObjects, one entry per selected mesh. The single
    // empty entry means the cube is selected with no polygon, edge or vertex picked.
    for (const Array<Array<int>>* lists : {&selectedPolygons, &selectedEdges, &selectedVertices}) {
        ASSERT_EQ(lists->size(), 1u);
        EXPECT_TRUE((*lists)[0].empty());
    }
    EXPECT_TRUE(editor.toolActive("selectobjects", "main"));
    EXPECT_EQ(editor.undoHistory.undoScripts.back(), "editor.deselectAll();level.delete('cube0')");
    EXPECT_EQ(editor.undoHistory.redoScripts.back(), "editor.deselectAll();editor.add('cube');editor.select('cube0');");
    ASSERT_EQ(console()->messages.size(), 1u);
    EXPECT_EQ(lastMessage(), "Cube 'cube0' added");
    // Framed: the cube and the light at the origin, so the orbit is about it.
    EXPECT_EQ(editor.orbitCenter, FloatVector3d(0, 0, 0));
}

TEST(EditorCreate, UndoRemovesACubeAndRedoBringsItBackUnderItsName) {
    EditedLevel edited;
    Level& l = edited.scene;
    addCubeAction();
    addCubeAction();
    ASSERT_TRUE(editor.undoHistory.undo());
    EXPECT_EQ(meshNamed(l, "cube0"), nullptr);
    EXPECT_TRUE(selectedObjects.empty());
    ASSERT_TRUE(editor.undoHistory.redo());
    Object* cube = meshNamed(l, "cube0");
    ASSERT_NE(cube, nullptr);
    // The redo selects it alone, then once more by name.
    ASSERT_EQ(selectedObjects.size(), 2u);
    EXPECT_TRUE(selectedObjects[0] == cube && selectedObjects[1] == cube);
    // Two pairs again, as before the undo: the add that the redo replays must not leave a third.
    EXPECT_EQ(editor.undoHistory.undoScripts.size(), 2u);

    // Lights likewise.
    addPointLightAction();
    ASSERT_TRUE(editor.undoHistory.undo());
    EXPECT_EQ(l.lightMap.count("light"), 0u);
    EXPECT_TRUE(selectedLights.empty());
    ASSERT_TRUE(editor.undoHistory.redo());
    EXPECT_EQ(l.lightMap.count("light"), 1u);
}

// Selecting the same name twice lists the mesh twice, and each time the three parallel lists grow
// by an empty entry.
TEST(EditorTable, SelectAppendsMeshesByNameAndRefusesOthers) {
    EditedLevel edited;
    Level& l = edited.scene;
    Object* a = static_cast<Object*>(l.add("a", "mesh").pointer);
    l.add("lamp", "pointlight");
    Script* host = scripttest::host();
    host->run("editor.select('a') editor.select('a')");
    ASSERT_EQ(selectedObjects.size(), 2u);
    EXPECT_TRUE(selectedObjects[0] == a && selectedObjects[1] == a);
    for (const Array<Array<int>>* lists : {&selectedPolygons, &selectedEdges, &selectedVertices})
        EXPECT_EQ(*lists, Array<Array<int>>(2));

    // A number, the name of a light and an unknown name all get the same answer.
    for (const char* call : {"editor.select(5)", "editor.select('lamp')", "editor.select('nobody')"}) {
        scripttest::clearConsole();
        host->run(call);
        EXPECT_EQ(lastMessage(), "obj not found to select") << call;
    }
    scripttest::clearConsole();
    // Calls with too few or too many arguments do nothing and write nothing, unlike a single wrong
    // argument, which is reported.
    host->run("editor.select() editor.select('a', 'a') editor.add() editor.add('cube', 'cube')");
    EXPECT_TRUE(console()->messages.empty());
    EXPECT_EQ(selectedObjects.size(), 2u);
    EXPECT_TRUE(l.objectMap.count("cube") == 0);

    host->run("editor.deselectAll()");
    EXPECT_TRUE(selectedObjects.empty() && selectedPolygons.empty() && selectedEdges.empty() &&
                selectedVertices.empty() && selectedLights.empty() && selectedNulls.empty());
}

TEST(EditorTable, AddKnowsItsThreeWordsExactly) {
    EditedLevel edited;
    Level& l = edited.scene;
    Script* host = scripttest::host();
    // The word must match in case, and "grid" is refused although the grid has a button action of
    // its own.
    for (const char* call : {"editor.add('Cube')", "editor.add('grid')", "editor.add(1)"}) {
        scripttest::clearConsole();
        host->run(call);
        EXPECT_EQ(lastMessage(), "BADDEDADD") << call;
    }
    EXPECT_TRUE(l.objects.empty() && l.lights.empty());
    host->run("editor.add('cube') editor.add('light') editor.add('spotlight')");
    EXPECT_TRUE(meshNamed(l, "cube"));
    EXPECT_EQ(l.lightMap.count("light"), 1u);
    EXPECT_EQ(l.lightMap.count("spotlight"), 1u);
    // Adding through the table records undo pairs just as the button actions do, one for each of
    // the three elements.
    EXPECT_EQ(editor.undoHistory.undoScripts.size(), 3u);
    EXPECT_EQ(scripttest::eval("editor.visible"), editor.visible ? "true" : "false");
}
