#include "EditorScript.hpp"

#include <ostream>

#include "EditorTextbox.hpp"
#include "ScriptConsole.hpp"
#include "Text.hpp"
#include "editor.hpp"
#include "editorElements.hpp"
#include "projectDatabase.hpp"
#include "projectPaths.hpp"
#include "replaceFile.hpp"
#include "script.hpp"
#include "textpanel.hpp"
#include "toolsAsset.hpp"

ObjectAddress scriptFade, mainScriptSelector, saveAndRun;
bool scriptVisible = false;

namespace {

// A monospaced font of the editor's own, appended to the font table once;
// -1 and the message in the feed when it is nowhere.
int loadMonoFont(const char* name, const char* missing) {
    Path found;
    if (!findToolsAsset(name, found, ToolsAssetOrder::resourceFolderFirst)) {
        editor.editorError(missing);
        return -1;
    }
    return text.addFont(found);
}

// The file the main script was read from, or "" when no project is open or
// its names would lead elsewhere.
String mainScriptFile() {
    if (!projectOpen(editor)) return String();
    const String& project = editor.projects[editor.currentProject];
    if (!safeName(project) || !safeRelativePath(editor.mainScriptName)) return String();
    return project + "/" + editor.mainScriptName;
}

}  // namespace

void saveAndRunCallback() {
    console()->write("SAVEANDRUN");
    const String file = mainScriptFile();
    const String& source = editor.mainScriptText;
    const bool saved = !file.empty() && replaceFile(file, [&](std::ostream& out) {
        out.write(source.data(), static_cast<std::streamsize>(source.size()));
        return true;
    });
    if (!saved) editor.editorError("Could not save the main script '" + file + "'");
    script()->run(source);
}

void Editor::initScript() {
    scriptFade = windowFade("script");
    // "Save And Run" above the text box, the script's name beside its first line.
    const float left = windowLeft, top = windowTop;
    mainScriptSelector = hiddenText("mainScriptSelector", left, top - 20, 91, "");
    textAt(mainScriptSelector)->color = Color(1, 0, 0, 1);
    saveAndRun = hiddenText("saveAndRun", left + 100, top, 91, "Save And Run", saveAndRunCallback);
    textAt(saveAndRun)->color = Color(0, 1, 0, 1);

    if (smallFont == -1)
        smallFont = loadMonoFont("editorMonoSmall.kxf", "Small Monospaced font (editorMonoSmall.kxf) not found!");
    if (largeFont == -1)
        largeFont = loadMonoFont("editorMonoLarge.kxf", "Large Monospaced font (editorMonoLarge.kxf) not found!");

    textbox.init();
    textbox.pos = FloatVector3d(left + 100, top - 20, 91);
    textbox.font = largeFont;
}

void Editor::drawScript() {
    const bool hadInput = activeGui == "script";
    stepSideWindow("script", scriptVisible, {mainScriptSelector, scriptFade, saveAndRun});
    if (!hadInput && activeGui == "script") textbox.target = &mainScriptText;
    if (!scriptVisible) {
        textbox.visible = false;
        textbox.perframe();  // hides the box
        return;
    }
    if (activateEvent("+", true, "script")) textbox.font = textbox.font == largeFont ? smallFont : largeFont;

    TextPanel* name = textAt(mainScriptSelector);
    if (name->caption != mainScriptName) name->setText(mainScriptName);
    textbox.visible = true;
    textbox.perframe();
    // Transparent until the first shown frame has placed the box.
    textbox.color = Color(1, 1, 1, 1);
}
