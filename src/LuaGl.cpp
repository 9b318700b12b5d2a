#include "LuaGl.hpp"

#include "gl.hpp"

#include "ScriptConsole.hpp"
#include "script.hpp"

LuaGl luaGl;

namespace {

// One argument; only the exact text "triangles" begins anything.
int luaGlBegin(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() != 1) {
        console()->write("GL Error");
        return 0;
    }
    if (args[0].type == LuaType::STRING && args[0].text == "triangles") glBegin(GL_TRIANGLES);
    return 0;
}

// Ends whatever was begun, or nothing: GL judges.
int luaGlEnd(lua_State* L) {
    glEnd();
    return 0;
}

// Three numbers; a vertex with any other value in it is not sent.
int luaGlVertex(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() != 3) {
        console()->write("GL Error");
        return 0;
    }
    for (const LuaType& arg : args)
        if (arg.type != LuaType::NUMBER) return 0;
    glVertex3f(static_cast<float>(args[0].value.number), static_cast<float>(args[1].value.number),
               static_cast<float>(args[2].value.number));
    return 0;
}

}  // namespace

bool LuaGl::scriptInit() {
    //: gl: immediate drawing: each call goes to OpenGL at once, into whatever is being drawn at that moment (from
    //:   perframe() the frame's own drawing clears it again).
    LuaType* table = script()->add(String("gl"));
    //: gl.begin(mode): with mode "triangles" (string) begins a list of triangles; other modes do nothing. Returns
    //:   nothing.
    script()->add(String("begin"), luaGlBegin, table);
    //: gl.end(): ends what gl.begin began; end is a Lua keyword, so call it as gl["end"](). Returns nothing.
    script()->add(String("end"), luaGlEnd, table);
    //: gl.vertex(x, y, z): one corner (numbers) of the current triangle. Returns nothing.
    script()->add(String("vertex"), luaGlVertex, table);
    return true;
}
