// The Lua table imageTools.

#include "ScriptConsole.hpp"
#include "imagetools.hpp"
#include "script.hpp"

namespace {

// Exactly the kinds given, or the console line for the count or the kind.
bool argumentsAre(const LuaArgs& args, std::initializer_list<int> kinds) {
    if (args.size() != kinds.size()) {
        console()->write("Error, incorrect arguments");
        return false;
    }
    size_t i = 0;
    for (int kind : kinds) {
        if (args[i++].type != kind) {
            console()->write("Error, incorrect arguments, bad type");
            return false;
        }
    }
    return true;
}

// imageTools.thumbnail(source, target, size)
int luaThumbnail(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (!argumentsAre(args, {LuaType::STRING, LuaType::STRING, LuaType::NUMBER})) return 0;
    imageTools().thumbnail(Path(args[0].text), args[1].text, luaNumberToInt(args[2].value.number));
    return 0;
}

// imageTools.bmpAToTga(r, g, b, source, target)
int luaBmpAToTga(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (!argumentsAre(args, {LuaType::NUMBER, LuaType::NUMBER, LuaType::NUMBER, LuaType::STRING, LuaType::STRING}))
        return 0;
    const FloatVector3d colour(static_cast<float>(args[0].value.number), static_cast<float>(args[1].value.number),
                               static_cast<float>(args[2].value.number));
    if (!imageTools().bmpAlphaToTga(colour, args[3].text, args[4].text)) console()->write("error writing image");
    return 0;
}

}  // namespace

bool imageToolsScriptInit() {
    LuaType* table = script()->add(String("imageTools"));
    script()->add(String("thumbnail"), luaThumbnail, table);
    script()->add(String("bmpAToTga"), luaBmpAToTga, table);
    return true;
}
