// Parts of the editor that are not built yet, as empty stand-ins: the input
// handler's drags, sub-object picking and the 3D overlay. Each moves to its
// own file when it is built; until then the editor calls them and nothing
// happens.

#include "editor.hpp"

void Editor::dragSelection() {}
void Editor::doEditorPickingPolygons() {}
void Editor::doEditorPickingVertices() {}
void Editor::doEditorPickingEdges() {}
