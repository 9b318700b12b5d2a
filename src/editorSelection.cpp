// Select all and hide: the selection commands of the bottom bar and their
// keys (ctrl-a, h); a hide is one undo step. Every per-object list keeps one
// entry per selected object.

#include "editor.hpp"

#include "level.hpp"
#include "objects.hpp"
#include "script.hpp"

namespace {

// Entry k of every selected object becomes 0, 1, ... count(object) - 1.
template <class Count>
void selectEveryIndex(Array<Array<int>>& lists, Count count) {
    lists.resize(selectedObjects.size());
    for (size_t k = 0; k < selectedObjects.size(); ++k) {
        Array<int>& entry = lists[k];
        entry.clear();
        const int n = count(*selectedObjects[k]);
        for (int i = 0; i < n; ++i) entry.push_back(i);
    }
}

}  // namespace

void Editor::selectAll() {
    const String tool = activeTools.valueOr("main", String());
    if (tool == "selectpolygons")
        selectEveryIndex(selectedPolygons, [](const Object& mesh) { return mesh.verticesInUse() / 3; });
    else if (tool == "selectvertices")
        selectEveryIndex(selectedVertices, [](const Object& mesh) { return mesh.verticesInUse(); });
    else if (tool == "selectedges")
        // Every edge of every whole triangle, named by its first vertex.
        selectEveryIndex(selectedEdges, [](const Object& mesh) { return mesh.verticesInUse() / 3 * 3; });
    else {
        if (!level) return;
        selectedObjects = level->objects;
        selectedLights = level->lights;
        for (Array<Array<int>>* lists : {&selectedPolygons, &selectedEdges, &selectedVertices})
            lists->assign(selectedObjects.size(), Array<int>());
    }
}

void Editor::hideSelection() {
    // One undo step that sets each mesh's visibility back; built the other way round, so that a mesh
    // selected twice (toggled twice) ends as it was.
    String undo, redo;
    for (Object* object : selectedObjects) {
        const String field = "obj[" + luaQuote(object->name) + "].visible=";
        undo = field + (object->visible ? "true;" : "false;") + undo;
        object->visible = !object->visible;
        redo += field + (object->visible ? "true;" : "false;");
    }
    if (!undo.empty()) undoHistory.add(undo, redo);
    selectedObjects.clear();
    selectedPolygons.clear();
    selectedEdges.clear();
    selectedVertices.clear();
}
