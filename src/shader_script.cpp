// The Lua table shader: scripts reload a program from its file while the
// game runs.

#include <lua.hpp>

#include "script.hpp"
#include "shader.hpp"

namespace {

// shader.reload(path): a number is taken as its text, anything else is
// Lua's argument error.
int luaShaderReload(lua_State* L) {
    String path = luaL_checkstring(L, 1);
    lua_settop(L, 0);
    shader.reload(path);
    return 0;
}

}  // namespace

bool Shader::scriptInit() {
    //: shader: the engine's GPU programs.
    LuaType* table = script()->add(String("shader"));
    //: shader.reload(path): reads the loaded GPU program file path (string, as it was loaded, such as
    //:   "shaders/exposure.fp", one of the glow's) again, so a program can be edited while the game runs. Returns
    //:   nothing.
    script()->add(String("reload"), luaShaderReload, table);
    return true;
}
