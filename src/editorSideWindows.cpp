// Start-ups of the editor's side windows that are not built yet. Each moves to
// its window's own file when that window is built; until then the window has
// no elements and init goes on without it.

#include "editor.hpp"

void Editor::projectsInit() {}
void Editor::initUv() {}
void Editor::initScript() {}
void Editor::initExplorer() {}
void Editor::initProperties() {}
void Editor::initMaterial() {}
void Editor::initNew() {}
