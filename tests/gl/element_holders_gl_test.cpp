// What the editor holds of a level's elements (its selection with the
// sub-object entries, the solo state, the windows that show the selected
// mesh) against every way an element or a level goes: after each, the editor
// holds only elements of the current level, and its frames go on.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "EditorAlerts.hpp"
#include "ScriptConsole.hpp"
#include "ScriptConsoleOverlay.hpp"
#include "editor_harness.hpp"
#include "keyboardMac.hpp"
#include "light.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "script.hpp"

namespace {

// The elements of one case, made on a level of the case's own named "held";
// a level "other" stands behind it.
struct Held {
    Object* cube = nullptr;  // made by the editor, with an undo pair
    Light* light = nullptr;  // the same
    NullObject* null = nullptr;
    std::string objFile;  // a one-triangle OBJ file, from the resource folder
};

struct HolderCase {
    const char* name;
    std::function<void(Held&)> hold;
};

struct WayCase {
    const char* name;
    std::function<void(Held&)> remove;
};

void selectOnly(Object* mesh, Array<int> triangles = {}) {
    editor.clearSelection();
    selectedObjects.pushBack(mesh);
    selectedPolygons.pushBack(triangles);
    selectedEdges.pushBack(Array<int>());
    selectedVertices.pushBack(Array<int>({0, 1}));
}

// The mesh alone selected, one triangle of it too, and the window asked for.
void showIn(Object* mesh, const char* window) {
    selectOnly(mesh, {0});
    editor.activeGui = "main";
    editor.forceGui(window, true);
}

// Lua text run as a script runs it.
void run(const std::string& text) { script()->run(String(text)); }

template <class Element>
bool listed(const Array<Element*>& list, const void* element) {
    return std::find(list.begin(), list.end(), element) != list.end();
}

class ElementHoldersGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!h.ready()) GTEST_SKIP() << "no display";
        // The editor's Lua table, which its creations and their undo texts use.
        static const bool published = editor.scriptInit();
        (void)published;
        h.restartEditor();
    }
    void TearDown() override {
        if (!h.ready()) return;
        cancelCallback();
        h.restartEditor();
    }

    // Two levels of the case's own ("other", then "held", current) and the
    // elements; the harness's level is never deleted.
    Held makeLevels(const TempFolder& folder) {
        newLevel();
        level->name = "other";
        newLevel();
        level->name = "held";
        Held held;
        run("editor.add('cube') editor.add('light') level.add('N1', 'null')");
        held.cube = level->objects.empty() ? nullptr : level->objects.back();
        held.light = level->lights.empty() ? nullptr : level->lights.back();
        held.null = level->nulls.empty() ? nullptr : level->nulls.back();
        writeFile(folder / "one.obj", "v 0 0 -5\nv 1 0 -5\nv 0 1 -5\nf 1 2 3\n");
        // Scripts name files from the resource folder.
        held.objFile = std::filesystem::relative(folder / "one.obj", ORRERY_BUILD_TOOLS).string();
        return held;
    }

    // Every element the editor holds is one of the current level's.
    static void expectOnlyCurrentElements() {
        for (Object* mesh : selectedObjects) EXPECT_TRUE(listed(level->objects, mesh)) << "a selected mesh";
        for (Light* light : selectedLights) EXPECT_TRUE(listed(level->lights, light)) << "a selected light";
        for (NullObject* null : selectedNulls) EXPECT_TRUE(listed(level->nulls, null)) << "a selected null";
        for (Object* mesh : editor.soloObjects) EXPECT_TRUE(listed(level->objects, mesh)) << "a soloed mesh";
        for (Light* light : editor.soloLights) EXPECT_TRUE(listed(level->lights, light)) << "a soloed light";
        for (const auto& saved : editor.soloObjectVisibility)
            EXPECT_TRUE(listed(level->objects, saved.first)) << "a mesh's saved solo flag";
        for (const auto& saved : editor.soloLightVisibility)
            EXPECT_TRUE(listed(level->lights, saved.first)) << "a light's saved solo flag";
        for (const Array<Array<int>>* entries : {&selectedPolygons, &selectedEdges, &selectedVertices})
            EXPECT_LE(entries->size(), selectedObjects.size()) << "sub-object entries past the selection";
    }

    EditorHarness h;
};

TEST_F(ElementHoldersGl, EveryWayOfRemovingLetsEveryHolderGo) {
    const HolderCase holders[] = {
        {"the selected mesh in the properties window", [](Held& e) { showIn(e.cube, "properties"); }},
        {"the selected mesh in the material window", [](Held& e) { showIn(e.cube, "material"); }},
        {"the selected mesh in the uv window", [](Held& e) { showIn(e.cube, "uv"); }},
        {"the selected triangles and vertices",
         [](Held& e) {
             selectOnly(e.cube, {0, 1});
             editor.forceActive("selectvertices", "main");
         }},
        {"the selected light",
         [](Held& e) {
             editor.clearSelection();
             selectedLights.pushBack(e.light);
         }},
        {"the selected null",
         [](Held& e) {
             editor.clearSelection();
             selectedNulls.pushBack(e.null);
         }},
        {"the soloed mesh and light",
         [](Held& e) {
             selectOnly(e.cube);
             selectedLights.pushBack(e.light);
             editor.toggleSolo();
         }},
    };
    const WayCase ways[] = {
        {"level.delete", [](Held&) { run("level.delete('cube') level.delete('light') level.delete('N1')"); }},
        {"ctrl-r in the console",
         [](Held&) {
             consoleCommandKey(*console(), TypedKey{'r', true});
         }},
        {"levelManager.new", [](Held&) { run("levelManager.new()"); }},
        {"levelManager.show", [](Held&) { run("levelManager.show('other')"); }},
        {"levelManager.delete", [](Held&) { run("levelManager.show('other') levelManager.delete('held')"); }},
        {"level.load", [](Held& e) { run("level.load('" + e.objFile + "')"); }},
        {"the editor's delete", [](Held&) { editor.deleteSelection(); }},
        {"undo",
         [](Held&) {
             editor.undoHistory.undo();
             editor.undoHistory.undo();
         }},
    };
    for (const HolderCase& holder : holders)
        for (const WayCase& way : ways) {
            SCOPED_TRACE(std::string(holder.name) + ", " + way.name);
            TempFolder folder;
            Held held = makeLevels(folder);
            ASSERT_TRUE(held.cube && held.light && held.null);
            holder.hold(held);
            h.frame(2);
            way.remove(held);
            h.frame(3);
            expectOnlyCurrentElements();
            editor.activeGui = "main";
            h.frame();
            // The case's levels go, and with them whatever the editor still held.
            h.keepOnlyOwnLevel();
            expectOnlyCurrentElements();
            h.frame();
        }
}

}  // namespace
