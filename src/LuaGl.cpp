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
    LuaType* table = script()->add(String("gl"));
    script()->add(String("begin"), luaGlBegin, table);
    script()->add(String("end"), luaGlEnd, table);
    script()->add(String("vertex"), luaGlVertex, table);
    return true;
}
