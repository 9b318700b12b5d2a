// The button actions that need no window: the tool buttons make their tool
// active, the window buttons ask for their window, the rest change only
// what they name, and the buttons without a function change nothing.

#include "editorButtons.hpp"

#include <gtest/gtest.h>

namespace {

TEST(EditorButtonActions, EachChangesWhatItNamesAndNothingElse) {
    struct Case {
        void (*action)();
        const char* name;
        const char* tool;     // the active tool afterwards
        const char* pending;  // the window asked for
        bool expert, lightmaps;
    };
    const Case cases[] = {
        {setNavigate, "navigate", "navigate", "", false, false},
        {setObjects, "objects", "selectobjects", "", false, false},
        {setEdges, "edges", "selectedges", "", false, false},
        {setPolys, "polygons", "selectpolygons", "", false, false},
        {setVertices, "vertices", "selectvertices", "", false, false},
        {setTranslate, "translate", "translate", "", false, false},
        {setRotate, "rotate", "rotate", "", false, false},
        {setScale, "scale", "scale", "", false, false},
        {showProperties, "properties", "none", "properties", false, false},
        {showMaterialEditor, "material", "none", "material", false, false},
        {showUVEditor, "uv", "none", "uv", false, false},
        {showScriptEditor, "script", "none", "script", false, false},
        {showExplorer, "explorer", "none", "explorer", false, false},
        {localAction, "local", "none", "properties", false, false},
        {globalAction, "global", "none", "properties", false, false},
        {expertAction, "expert", "none", "", true, false},
        {remakeLightmapsButtonAction, "lightmaps", "none", "", false, true},
        // The buttons without a function.
        {copyAction, "copy", "none", "", false, false},
        {pasteAction, "paste", "none", "", false, false},
        {cutAction, "cut", "none", "", false, false},
        {snapAction, "snap", "none", "", false, false},
        {wireframeAction, "wireframe", "none", "", false, false},
        {deleteAction, "delete", "none", "", false, false},
    };
    const String savedTool = editor.activeTools["main"], savedPending = editor.pendingGui;
    const bool savedExpert = editor.expertMode;
    for (const Case& c : cases) {
        editor.forceActive("none", "main");
        editor.pendingGui = "";
        editor.expertMode = false;
        renderLMMode = false;
        c.action();
        EXPECT_EQ(editor.activeTools["main"], c.tool) << c.name;
        EXPECT_EQ(editor.pendingGui, c.pending) << c.name;
        EXPECT_EQ(editor.expertMode, c.expert) << c.name;
        EXPECT_EQ(renderLMMode, c.lightmaps) << c.name;
    }
    editor.forceActive(savedTool, "main");
    editor.pendingGui = savedPending;
    editor.expertMode = savedExpert;
    renderLMMode = false;
}

}  // namespace
