// The Lua table editor: whether the editor shows, and the selection and
// creation calls that scripts and the editor's own undo and redo texts make.

#include "EditorMaterial.hpp"
#include "ScriptConsole.hpp"
#include "editor.hpp"
#include "editorCreate.hpp"
#include "editorKept.hpp"
#include "level.hpp"
#include "script.hpp"

namespace {

// The text of a call's one argument ("" when it is not a string); false
// when the call has not exactly one argument.
bool oneName(lua_State* L, String& name) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() != 1) return false;
    name = args[0].type == LuaType::STRING ? args[0].text : String();
    return true;
}

// editor.select(name): the current level's mesh of that name joins the
// selection, once more when it is already in it.
int luaEditorSelect(lua_State* L) {
    String name;
    if (!oneName(L, name)) return 0;
    auto found = level->objectMap.find(name);
    if (found == level->objectMap.end()) {
        console()->write("obj not found to select");
        return 0;
    }
    selectedObjects.push_back(found->second);
    selectedPolygons.pushBack();
    selectedEdges.pushBack();
    selectedVertices.pushBack();
    return 0;
}

// editor.deselectAll()
int luaEditorDeselectAll(lua_State* L) {
    lua_settop(L, 0);
    editor.clearSelection();
    return 0;
}

// editor.add(kind): "cube", "light" or "spotlight", as the editor's buttons
// make them.
int luaEditorAdd(lua_State* L) {
    String kind;
    if (!oneName(L, kind)) return 0;
    if (kind == "cube")
        addCubeAction();
    else if (kind == "light")
        addPointLightAction();
    else if (kind == "spotlight")
        addSpotlightAction();
    else
        console()->write("BADDEDADD");
    return 0;
}

// editor.restore(number): what the editor kept for an undo step goes back into the level.
int luaEditorRestore(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() != 1 || args[0].type != LuaType::NUMBER) {
        console()->write("editor.restore error: one number expected");
        return 0;
    }
    // A restore adds elements and changes meshes, materials and the scene graph, which the engine's
    // own work may be holding.
    if (refusedDuringEngineWork([] { return String("editor.restore error, an undo step can not be put back"); }))
        return 0;
    const Restored restored = restoreKept(luaNumberToInt(args[0].value.number));
    if (restored.material) dirty = true;  // a shown material window reads it again
    for (const String& line : restored.gone) editor.editorError(line);
    return 0;
}

}  // namespace

bool Editor::scriptInit() {
    Script* host = script();
    //: editor: the level editor built into the engine (shown by the backquote key, or started by a file named EDITOR in
    //:   the resource folder).
    LuaType* table = host->add(String("editor"));
    //: editor.visible: the editor is shown: perframe() no longer runs and the editor takes the keys and the mouse.
    //:   Default false (true when started as an editor).
    host->add(String("visible"), &visible, table);
    //: editor.select(name): adds the mesh named name (string) to the editor's selection. Returns nothing.
    host->add(String("select"), luaEditorSelect, table);
    //: editor.deselectAll(): empties the editor's selection. Returns nothing.
    host->add(String("deselectAll"), luaEditorDeselectAll, table);
    //: editor.add(kind): makes a new "cube", "light" or "spotlight" (kind, string) as the editor's buttons do, selected
    //:   and undoable. Returns nothing.
    host->add(String("add"), luaEditorAdd, table);
    //: editor.restore(number): puts back into the current level what the editor kept for one of its undo steps (number,
    //:   as the undo and redo texts of its history name it): a deleted mesh, light or null under its name and where it
    //:   stood in the scene graph, or the vertices, the Collide, Static and No Clip settings or the material kind and
    //:   textures that an edit changed. Something the level has no place for (no mesh of that name, a name taken
    //:   since) writes a console line. A texture of a material or a mesh's lightmap that was deleted since is left
    //:   out (the slot stays empty, the mesh has none), the rest is put back, and the editor's message feed says
    //:   so. Returns nothing.
    host->add(String("restore"), luaEditorRestore, table);
    return true;
}
