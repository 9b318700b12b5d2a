// The Lua table sceneGraph: three functions kept for scripts that call them;
// they read nothing and answer nothing.

#include "SceneGraph_script.hpp"
#include "SceneGraph.hpp"
#include "script.hpp"

int luaSceneGraphGlobalPos(lua_State* L) { return 0; }
int luaSceneGraphGlobalRot(lua_State* L) { return 0; }
int luaSceneGraphGlobalScale(lua_State* L) { return 0; }

bool SceneGraph::scriptInit() {
    Script* host = script();
    LuaType* table = host->add(String("sceneGraph"));
    host->add(String("globalPos"), luaSceneGraphGlobalPos, table);
    host->add(String("globalRot"), luaSceneGraphGlobalRot, table);
    host->add(String("globalScale"), luaSceneGraphGlobalScale, table);
    return true;
}
