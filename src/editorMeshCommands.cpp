// The editor's mesh edits as its commands: each runs on every selected mesh
// and is one undo step that keeps the vertices it changed.

#include "editorMeshCommands.hpp"

#include "EditorUndo.hpp"
#include "editor.hpp"
#include "editorKept.hpp"
#include "editorMeshEdit.hpp"
#include "level.hpp"
#include "light.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "script.hpp"

namespace {

// Adds the name the map holds the element under to names. Its name field names it there unless a
// script wrote another name into it: only then is the map walked.
template <class Element>
void addMappedName(const Map<String, Element*>& map, Element* element, Array<String>& names) {
    if (map.valueOr(element->name, nullptr) == element) {
        names.push_back(element->name);
        return;
    }
    for (const auto& entry : map)
        if (entry.second == element) names.push_back(entry.first);
}

// Entry k of a per-object list, or null when the list has none.
Array<int>* entryOf(Array<Array<int>>& lists, size_t k) { return k < lists.size() ? &lists[k] : nullptr; }

bool anyTriangleSelected() {
    for (size_t k = 0; k < selectedObjects.size(); ++k)
        if (const Array<int>* entry = entryOf(selectedPolygons, k))
            if (!entry->empty()) return true;
    return false;
}

}  // namespace

int findAVertexEpsilon(int objectIndex, int vertex) {
    if (objectIndex < 0 || static_cast<size_t>(objectIndex) >= selectedObjects.size()) return -1;
    return findAVertexEpsilon(*selectedObjects[objectIndex], vertex);
}

void recordVertexEdit(const std::function<void()>& edit) {
    // The edit does not change which meshes are selected.
    const Array<Object*> meshes = selectedObjects;
    Array<int> before;
    for (const Object* mesh : meshes) before.push_back(keepVertices(*mesh));
    edit();
    KeptStep step;
    for (size_t k = 0; k < meshes.size(); ++k) step.add(verticesEdit(before[k], *meshes[k]));
    editor.undoHistory.add(step);
}

void Editor::rebuildSelection() {
    for (Object* object : selectedObjects) markForRebuild(*object);
}

void Editor::invertNormals() {
    recordVertexEdit([] {
        for (size_t k = 0; k < selectedObjects.size(); ++k) {
            const Array<int>* entry = entryOf(selectedPolygons, k);
            flipPolygons(*selectedObjects[k], entry ? *entry : Array<int>());
        }
    });
}

void Editor::duplicatePolygon() {
    recordVertexEdit([] {
        for (size_t k = 0; k < selectedObjects.size(); ++k)
            if (const Array<int>* entry = entryOf(selectedPolygons, k)) extrudePolygons(*selectedObjects[k], *entry);
    });
}

void Editor::duplicateEdges() {
    recordVertexEdit([] {
        for (size_t k = 0; k < selectedObjects.size(); ++k)
            if (Array<int>* entry = entryOf(selectedEdges, k)) extrudeEdges(*selectedObjects[k], *entry);
    });
    editorWarning("Edge Duplicated");
}

void Editor::deleteSelection() {
    if (selectedObjects.empty() && selectedLights.empty() && selectedNulls.empty()) {
        editorError("No objects selected to delete");
        return;
    }
    if (anyTriangleSelected()) {
        recordVertexEdit([this] {
            for (size_t k = 0; k < selectedObjects.size(); ++k)
                if (Array<int>* entry = entryOf(selectedPolygons, k)) deletePolygons(*selectedObjects[k], *entry);
            rebuildSelection();
        });
        return;
    }
    if (!level) return;
    // The names first. They are the names the level maps the elements under:
    // a script may have written another element's name into one's name field.
    // Each element is kept whole for the undo step before it goes.
    Array<String> names;
    Array<int> kept;
    for (Object* object : selectedObjects) addMappedName(level->objectMap, object, names);
    for (const String& name : names) kept.push_back(keepMesh(*level->objectMap[name], name));
    for (Light* light : selectedLights) addMappedName(level->lightMap, light, names);
    for (size_t i = kept.size(); i < names.size(); ++i) kept.push_back(keepLight(*level->lightMap[names[i]], names[i]));
    for (NullObject* null : selectedNulls) addMappedName(level->nullMap, null, names);
    for (size_t i = kept.size(); i < names.size(); ++i) kept.push_back(keepNull(*level->nullMap[names[i]], names[i]));
    // Emptied before the removals, each of which would otherwise look for its
    // element in the whole selection (seconds for 10,000 selected).
    clearSelection();
    // Undone the other way round: a parent comes back before what stood below it.
    String redo = "editor.deselectAll();";
    Array<int> undo;
    for (size_t i = 0; i < names.size(); ++i) {
        if (!level->remove(names[i])) {
            dropKept(kept[i]);
            continue;
        }
        redo += "level.delete(" + luaQuote(names[i], '\'') + ");";
        undo.insert(undo.begin(), kept[i]);
    }
    if (!undo.empty()) undoHistory.add(KeptStep{"editor.deselectAll();" + restoreText(undo), redo, undo});
}
