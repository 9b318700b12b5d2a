// Opening the level chosen in the projects dialog for editing: the question
// whether to save the open one first, the load itself, the project's main
// script and the editor camera's starting view.

#include <fstream>

#include "EditorAlerts.hpp"
#include "MacOs.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "editor.hpp"
#include "editorProjects.hpp"
#include "level.hpp"
#include "projectDatabase.hpp"
#include "projectPaths.hpp"
#include "script.hpp"

namespace {

// The discarded level goes by a name of its own, so that neither setting its
// tables aside nor deleting it can take another level's.
const char* const discardedName = "editorDiscardedLevel";

// A new empty level becomes current, then the old one is destroyed. The new
// one keeps the old one's background (the editor's black one), which the
// editor's white help and warnings are read against.
void replaceOpenLevel() {
    Level* old = level;
    old->name = discardedName;
    newLevel();
    level->fog.color = old->fog.color;
    deleteLevel(discardedName);
}

bool chosenLevelExists() {
    return selectedProject >= 0 && selectedProject < static_cast<int>(editor.projectLevels.size()) &&
           selectedLevel >= 0 && selectedLevel < static_cast<int>(editor.projectLevels[selectedProject].size());
}

// The project's main script, each line ended by a line feed; "" without one.
String readMainScript(const String& project, const String& name) {
    String text;
    if (name.empty()) return text;
    const String file = project + "/" + name;
    if (!os()->fileExists(Path(file))) return text;
    std::ifstream in;
    openToRead(in, file);
    std::string line;
    while (std::getline(in, line)) text += line + "\n";
    return text;
}

}  // namespace

void loadLevel() {
    if (selectedProject == -1 || selectedLevel == -1) return;
    if (!level->path.set()) {
        loadLevelInner();
        return;
    }
    // A level open by its path alone (not through this dialog) is named by it.
    const bool named = projectOpen(editor);
    const String levelName =
        named ? editor.projectLevels[editor.currentProject][editor.currentLevel] : level->path.getRelative();
    const String projectName = named ? editor.projects[editor.currentProject] : String();
    editor.yesnocancel("Save level '" + levelName + "' in project '" + projectName + "'?", saveloadcallback,
                       loadcallback);
}

void saveloadcallback() {
    // A failed save keeps the open level: it has not been written anywhere.
    if (!editor.saveLevel()) return;
    loadcallback();
}

void loadcallback() {
    replaceOpenLevel();
    loadLevelInner();
}

void loadLevelInner() {
    if (!chosenLevelExists()) return;
    const String project = editor.projects[selectedProject];
    const String name = editor.projectLevels[selectedProject][selectedLevel];
    const String file = project + "/" + name + "/" + name + ".kxl";

    if (os()->fileExists(Path(file))) {
        const bool progressive = conf->loadProgressive;
        conf->loadProgressive = false;
        const bool loaded = level->load(Path(file));
        conf->loadProgressive = progressive;
        if (!loaded) {
            // Not taken as open, so that a save cannot write what the loader
            // left over the real file.
            editor.editorError("Error loading level, see main.log and renderer.log");
            level->path = Path();
            editor.currentProject = editor.currentLevel = -1;
            return;
        }
    } else {
        editor.editorWarning("Created new level " + name);
        level->path = Path(file);
        // The level's folder, so that its first save has somewhere to go.
        if (safeName(project) && safeName(name)) {
            os()->mkdir(Path(project));
            os()->mkdir(Path(project + "/" + name));
        }
    }

    editor.currentLevel = selectedLevel;
    editor.currentProject = selectedProject;
    editor.mainScriptName =
        selectedProject < static_cast<int>(editor.mainScripts.size()) ? editor.mainScripts[selectedProject] : String();
    // A name from the database is used only when it stays below the project folder.
    if (!editor.mainScriptName.empty() && !safeRelativePath(editor.mainScriptName)) {
        editor.editorError("Refused main script '" + printable(editor.mainScriptName) + "'");
        editor.mainScriptName = "";
    }
    editor.mainScriptText = readMainScript(project, editor.mainScriptName);
    if (!editor.mainScriptText.empty()) script()->run(editor.mainScriptText);

    editor.forceGui("projects", false);
    projectsVisible = false;

    editor.orbitCenter = FloatVector3d(0, 0, 0);
    editor.orbitDistance = Editor::openingDistance;
    level->camera->rot.x = Editor::openingRotation.x;
    level->camera->rot.y = Editor::openingRotation.y;
    editor.updateCamera();
    editor.undoHistory.markSaved();
}
