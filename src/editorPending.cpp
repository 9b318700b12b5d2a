// Parts of the editor that are not built yet, as empty stand-ins: the side
// windows' start-ups and frames, the input handler's drags, navigation and
// mesh edits, the lightmap rebuild, picking and the 3D overlay. Each moves to
// its own file when it is built; until then the editor calls them and nothing
// happens.

#include "editor.hpp"

namespace {

// A side window's open-or-close decision of this frame, as the window itself
// will poll it: the state machine hands the input on (and refuses a window
// the selection does not allow) before the window has anything to show.
void pollWindow(const char* name) {
    if (!editor.deactivateGui(name)) editor.activateGui(name);
}

}  // namespace

void Editor::initExplorer() {}
void Editor::initProperties() {}
void Editor::initNew() {}

void Editor::drawExplorer() { pollWindow("explorer"); }
void Editor::drawProperties() { pollWindow("properties"); }
void Editor::drawNew() { pollWindow("new"); }

void Editor::dragSelection() {}
void Editor::invertNormals() {}
void Editor::duplicatePolygon() {}
void Editor::bridgePolygons() {}
void Editor::duplicateEdges() {}
void Editor::deleteSelection() {}
void Editor::rebuildSelectedLightmaps() {}
void Editor::doEditorPickingPolygons() {}
void Editor::doEditorPickingVertices() {}
void Editor::doEditorPickingEdges() {}
void Editor::drawSelection() {}
void Editor::drawArrowCamera() {}
void Editor::drawSelectedPolygons() {}
void Editor::drawSceneMarkers() {}
