// The button actions that need no window: the tool buttons make their tool
// active, the window buttons ask for their window (and close it when it has
// the input), the rest change only what they name, and the buttons the editor
// has no command for change nothing and say so. Every hover text names the
// button's command and its key.

#include "editorButtons.hpp"

#include <gtest/gtest.h>

#include "EditorAlerts.hpp"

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
        // The buttons without a command.
        {copyAction, "Copy", "none", "", false, false},
        {pasteAction, "Paste", "none", "", false, false},
        {cutAction, "Cut", "none", "", false, false},
        {snapAction, "Snap", "none", "", false, false},
        {wireframeAction, "Wireframe", "none", "", false, false},
    };
    const String savedTool = editor.activeTools["main"], savedPending = editor.pendingGui;
    const bool savedExpert = editor.expertMode;
    for (const Case& c : cases) {
        editor.forceActive("none", "main");
        editor.pendingGui = "";
        editor.expertMode = false;
        renderLMMode = false;
        editorFeed.messages.clear();
        c.action();
        EXPECT_EQ(editor.activeTools["main"], c.tool) << c.name;
        EXPECT_EQ(editor.pendingGui, c.pending) << c.name;
        EXPECT_EQ(editor.expertMode, c.expert) << c.name;
        EXPECT_EQ(renderLMMode, c.lightmaps) << c.name;
        // A button without a command says so; the lightmaps button, with
        // nothing selected, says that there is nothing to bake.
        Array<String> said;
        if (c.name[0] >= 'A' && c.name[0] <= 'Z') said.push_back(String(c.name) + " is not available");
        if (c.lightmaps && selectedObjects.empty()) said.push_back("Can't build lightmap, no object selected");
        EXPECT_EQ(editorFeed.messages, said) << c.name;
    }
    editorFeed.messages.clear();
    editor.forceActive(savedTool, "main");
    editor.pendingGui = savedPending;
    editor.expertMode = savedExpert;
    renderLMMode = false;
}

TEST(EditorButtonActions, AWindowButtonClosesTheWindowThatHasTheInput) {
    const String savedGui = editor.activeGui, savedPending = editor.pendingGui;
    editor.activeGui = "explorer";
    editor.pendingGui = "";
    showExplorer();
    EXPECT_EQ(editor.pendingGui, "main");  // the window's next poll closes it
    EXPECT_TRUE(editor.deactivateGui("explorer"));
    EXPECT_EQ(editor.activeGui, "main");
    EXPECT_EQ(editor.pendingGui, "");
    // Another window's button while one has the input asks for the other.
    editor.activeGui = "explorer";
    showScriptEditor();
    EXPECT_EQ(editor.pendingGui, "script");
    EXPECT_FALSE(editor.deactivateGui("explorer"));
    editor.activeGui = savedGui;
    editor.pendingGui = savedPending;
}

// Each hover text is the command the button runs, and its key is the key of that command: the
// buttons without one say so, and the two mode buttons open the properties window.
TEST(EditorButtonActions, EveryHoverTextNamesWhatTheButtonDoes) {
    struct Case {
        int bar;
        const char* label;
        const char* hover;
    };
    const Case cases[] = {
        {1, "Delete Selected", "Delete Selected [delete]"},
        {2, "Copy", "Copy (not available)"},
        {2, "Paste", "Paste (not available)"},
        {2, "Cut", "Cut (not available)"},
        {3, "Snap", "Snap (not available)"},
        {3, "Wireframe", "Wireframe (not available)"},
        {3, "Local Mode", "Local Mode: Properties [ctrl-d]"},
        {3, "Global Mode", "Global Mode: Properties [ctrl-d]"},
    };
    for (const Case& c : cases) {
        const char* hover = buttonHoverText(c.bar, barPrefix(c.bar) + c.label);
        ASSERT_NE(hover, nullptr) << c.label;
        EXPECT_STREQ(hover, c.hover);
    }
}

}  // namespace
