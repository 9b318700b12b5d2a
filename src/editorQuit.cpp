// Quitting from the editor (escape, or the top bar's Quit button).

#include "editorQuit.hpp"

#include <cstdlib>

#include "editor.hpp"
#include "level.hpp"

namespace {

void endProcess(int status) { std::exit(status); }

// Whether index names an entry of list.
template <class List>
bool indexIn(const List& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

}  // namespace

void (*editorExit)(int status) = endProcess;

void saveexitcallback() {
    if (editor.saveLevel()) editorExit(0);
}

void exitcallback() { editorExit(0); }

void Editor::quit() {
    const bool levelOpen = level && level->path.set() && indexIn(projects, currentProject) &&
                           indexIn(projectLevels, currentProject) &&
                           indexIn(projectLevels[currentProject], currentLevel);
    if (!levelOpen) {
        editorExit(0);
        return;
    }
    yesnocancel("Save level '" + projectLevels[currentProject][currentLevel] + "' in project '" +
                    projects[currentProject] + "'?",
                saveexitcallback, exitcallback);
}
