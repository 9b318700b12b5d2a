// Quitting from the editor (escape, or the top bar's Quit button), and the
// window manager's close request while the open level has edits not saved.

#include "editorQuit.hpp"

#include <cstdlib>

#include "conf.hpp"
#include "editor.hpp"
#include "level.hpp"

namespace {

void endProcess(int status) { std::exit(status); }

// Whether index names an entry of list.
template <class List>
bool indexIn(const List& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

// A level of the project database is open: quitting asks whether to save it.
bool quitAsks() {
    return level && level->path.set() && indexIn(editor.projects, editor.currentProject) &&
           indexIn(editor.projectLevels, editor.currentProject) &&
           indexIn(editor.projectLevels[editor.currentProject], editor.currentLevel);
}

// A close request taken and not yet asked about.
bool closeRequestWaiting = false;

}  // namespace

void (*editorExit)(int status) = endProcess;

void saveexitcallback() {
    if (editor.saveLevel()) editorExit(0);
}

void exitcallback() { editorExit(0); }

void Editor::quit() {
    if (!quitAsks()) {
        editorExit(0);
        return;
    }
    yesnocancel("Save level '" + projectLevels[currentProject][currentLevel] + "' in project '" +
                    projects[currentProject] + "'?",
                saveexitcallback, exitcallback);
}

// While paused no level is drawn, and so no editor pass would ask.
bool takeCloseRequest() {
    if (!quitAsks() || !editor.undoHistory.unsavedEdits() || (conf && conf->paused)) return false;
    closeRequestWaiting = true;
    return true;
}

bool answerCloseRequest() {
    if (!closeRequestWaiting) return false;
    closeRequestWaiting = false;
    editor.quit();
    return true;
}
