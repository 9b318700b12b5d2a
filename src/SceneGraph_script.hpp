// The Lua face of the scene graph: the table sceneGraph, registered by
// SceneGraph::scriptInit.
#pragma once

struct lua_State;

int luaSceneGraphGlobalPos(lua_State* L);
int luaSceneGraphGlobalRot(lua_State* L);
int luaSceneGraphGlobalScale(lua_State* L);
