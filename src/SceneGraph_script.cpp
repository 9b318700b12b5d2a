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
    //: sceneGraph: three functions kept for scripts that call them.
    LuaType* table = host->add(String("sceneGraph"));
    //: sceneGraph.globalPos(): does nothing and returns nothing.
    host->add(String("globalPos"), luaSceneGraphGlobalPos, table);
    //: sceneGraph.globalRot(): does nothing and returns nothing.
    host->add(String("globalRot"), luaSceneGraphGlobalRot, table);
    //: sceneGraph.globalScale(): does nothing and returns nothing.
    host->add(String("globalScale"), luaSceneGraphGlobalScale, table);
    return true;
}
