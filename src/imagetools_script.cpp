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

// A target with a zero byte would be written under the name before it, a file the script did not name.
int refuseCutTarget() {
    console()->write("Error, incorrect arguments, bad type");
    return 0;
}

// imageTools.thumbnail(source, target, size)
int luaThumbnail(lua_State* L) {
    const bool cut = holdsZeroByte(L, 2);
    LuaArgs args = Script::getArgs(L);
    if (!argumentsAre(args, {LuaType::STRING, LuaType::STRING, LuaType::NUMBER})) return 0;
    if (cut) return refuseCutTarget();
    imageTools().thumbnail(Path(args[0].text), args[1].text, luaNumberToInt(args[2].value.number));
    return 0;
}

// imageTools.bmpAToTga(r, g, b, source, target)
int luaBmpAToTga(lua_State* L) {
    const bool cut = holdsZeroByte(L, 5);
    LuaArgs args = Script::getArgs(L);
    if (!argumentsAre(args, {LuaType::NUMBER, LuaType::NUMBER, LuaType::NUMBER, LuaType::STRING, LuaType::STRING}))
        return 0;
    if (cut) return refuseCutTarget();
    // The source file gets an entry of image, which a script that the engine's work runs may not make.
    if (refusedDuringEngineWork([&] { return "imageTools error, image '" + args[3].text + "' can not be read"; }))
        return 0;
    const FloatVector3d colour(static_cast<float>(args[0].value.number), static_cast<float>(args[1].value.number),
                               static_cast<float>(args[2].value.number));
    if (!imageTools().bmpAlphaToTga(colour, args[3].text, args[4].text)) console()->write("error writing image");
    return 0;
}

}  // namespace

bool imageToolsScriptInit() {
    //: imageTools: two image conversions.
    LuaType* table = script()->add(String("imageTools"));
    //: imageTools.thumbnail(source, target, size): writes a small copy of the image file source (string, relative to
    //:   the resource folder) to target (string, ".bmp" or ".tga"), size pixels (number) on its longer side. Returns
    //:   nothing.
    script()->add(String("thumbnail"), luaThumbnail, table);
    //: imageTools.bmpAToTga(r, g, b, source, target): writes a ".tga" image target (string) of one colour r, g, b
    //:   (numbers 0 to 1) whose alpha is the grey of the image file source (string). Returns nothing.
    script()->add(String("bmpAToTga"), luaBmpAToTga, table);
    return true;
}
