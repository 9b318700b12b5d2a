// The Lua table lightmap: render bakes a mesh of the current level, delete
// drops a lightmap from the level's array.

#include "lightmap.hpp"

#include "ScriptConsole.hpp"
#include "level.hpp"
#include "objects.hpp"
#include "script.hpp"
#include "textureLevel.hpp"

namespace {

// lightmap.render(objectName, width, height): the sizes are truncated and
// rounded to a power of two (targetPowerOf2).
int luaRenderLightmap(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (!checkArgs(args, "snn", "Lightmap error: bad arguments")) return 0;
    const String& name = args[0].text;
    Object* mesh = level ? level->objectMap.valueOr(name, nullptr) : nullptr;
    if (!mesh) {
        console()->write("Lightmap error: the object '" + name + "' doesn't exist or isn't a polymesh.");
        return 0;
    }
    lightmap.build(mesh, targetPowerOf2(luaNumberToInt(args[1].value.number)),
                   targetPowerOf2(luaNumberToInt(args[2].value.number)));
    return 0;
}

// lightmap.delete(name): the first lightmap of that name leaves the array;
// meshes that used it have none, and later indices move down with theirs.
int luaDeleteLightmap(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (!checkArgs(args, "s", "Lightmap error: bad arguments")) return 0;
    const String& name = args[0].text;
    if (level && level->refusesRemoval("lightmap", name)) return 0;
    const int index = level ? firstNamed(level->lightmaps, name) : -1;
    if (index < 0) {
        console()->write("error, lightmap '" + name + "' not found to delete");
        return 0;
    }
    level->eraseLightmap(index);
    return 0;
}

}  // namespace

bool Lightmap::scriptInit() {
    //: lightmap: bakes lightmaps: pictures of the light the level's lights throw on a mesh.
    LuaType* table = script()->add(String("lightmap"));
    //: lightmap.render(name, width, height): bakes the light of the current level's lights (colour, falloff, spot cone,
    //:   shadows) on the mesh name (string) into a new lightmap of width × height texels (numbers, rounded up to a
    //:   power of two, at least 16; a size above 4096 is refused with a console line) and gives it to the mesh; the
    //:   level's ambient is not baked in. The picture is also written to the resource folder, replacing a file of that
    //:   name: the level file's path without its extension, "_", the mesh's name and ".bmp" ("_" and the name for a
    //:   level not read from a file). The frame waits for it. Returns nothing.
    script()->add(String("render"), luaRenderLightmap, table);
    //: lightmap.delete(name): removes the first lightmap named name (string) from the current level (a baked one is
    //:   named ""); meshes that used it have none. Returns nothing.
    script()->add(String("delete"), luaDeleteLightmap, table);
    return true;
}
