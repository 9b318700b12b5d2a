// The Lua face of the textures: the tables texture (images read for pixel access, texture
// libraries) and image.

#include "FileIo.hpp"
#include "FileIo_script.hpp"
#include "ScriptConsole.hpp"
#include "level.hpp"
#include "script.hpp"
#include "texture.hpp"
#include "textureLibrary.hpp"

namespace {

// texture.loadLibrary(path): reads a library's directory; the result is not passed back.
int luaTextureLibraryLoad(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (!checkArgs(args, "s", "Error: loadLibrary takes one argument", "Error: loadLibrary bad arguments")) return 0;
    textureLibrary.loadLibrary(Path(args[0].text));
    return 0;
}

// texture.delete(name): the image of that name leaves loadedImages and the
// current level's texture and lightmap arrays, and its image entry goes.
int luaTextureDelete(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (!checkArgs(args, "s", "Error: delete takes one argument", "Error: delete bad arguments")) return 0;
    const String& name = args[0].text;
    if (level && level->refusesRemoval("texture", name)) return 0;
    const int textureIndex = level ? firstNamed(level->textures, name) : -1;
    const int lightmapIndex = level ? firstNamed(level->lightmaps, name) : -1;
    const int listed = firstNamed(loadedImages, name);
    if (textureIndex < 0 && lightmapIndex < 0 && listed < 0) {
        console()->write("error, texture '" + name + "' not found to delete");
        return 0;
    }
    if (listed >= 0) {
        // Nothing else knows the blank texture's name: it goes with the image.
        if (loadedImages[listed].blankTexture) texture.release(loadedImages[listed].blankTexture);
        loadedImages[listed].data.release();
        loadedImages.erase(listed);
    }
    if (textureIndex >= 0) level->eraseTexture(textureIndex);
    if (lightmapIndex >= 0) level->eraseLightmap(lightmapIndex);
    unpublishImage(name);
    return 0;
}

// texture.load(path [, name]): reads the file for pixel access, lists it and
// publishes it in the table image; the record's loaded flag.
int luaTextureLoad(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (args.empty() || args.size() > 2) {
        console()->write("Error: load takes one argument");
        Script::result(L, false);
        return 1;
    }
    if (args[0].type != LuaType::STRING || (args.size() == 2 && args[1].type != LuaType::STRING)) {
        console()->write("Error: load bad arguments");
        Script::result(L, false);
        return 1;
    }
    // The image's entry is made anew, which a script that the engine's work runs may not do.
    if (refusedDuringEngineWork([&] { return "texture '" + args[0].text + "' can not be loaded"; })) {
        Script::result(L, false);
        return 1;
    }
    const ImageData image =
        args.size() == 2 ? loadImage(Path(args[0].text), args[1].text) : loadImage(Path(args[0].text));
    Script::result(L, image.loaded);
    return 1;
}

// texture.add(name, width, height, bytesPerPixel): a named blank image and
// its texture; the numbers are truncated toward zero.
int luaTextureAdd(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (!checkArgs(args, "snnn", "Error: add takes four arguments", "Error: add bad arguments")) return 0;
    if (refusedDuringEngineWork([&] { return "texture '" + args[0].text + "' can not be added"; })) return 0;
    auto whole = [](const LuaType& number) { return static_cast<unsigned int>(luaNumberToInt(number.value.number)); };
    EmptyTexture(args[0].text, whole(args[1]), whole(args[2]), whole(args[3]));
    return 0;
}

}  // namespace

bool Texture::scriptInit() {
    //: texture: image files as named images for pixel access (see image), and texture libraries.
    LuaType* table = script()->add(String("texture"));
    //: texture.loadLibrary(path): opens the texture library path (string, relative to the resource folder; a ".kxt"
    //:   file, as tools/kxtpack packs): from then on the images in it are found by their file names wherever an image
    //:   file is asked for (panels, materials, mouse.load). Returns nothing.
    script()->add(String("loadLibrary"), luaTextureLibraryLoad, table);
    //: texture.load(path, name): reads the image file path (string; ".bmp", ".tga" or ".jpg") into the named image
    //:   image[name] (name, string, defaults to the file name without folder and extension) for getValue, setValue and
    //:   save. Returns true when it was read, else false (without a console line).
    script()->add(String("load"), luaTextureLoad, table);
    //: texture.add(name, width, height, bytesPerPixel): makes a blank image image[name] (name string; width and height
    //:   in pixels and bytesPerPixel 3 or 4, numbers), all zero, for a script to draw into with setValue. Returns
    //:   nothing.
    script()->add(String("add"), luaTextureAdd, table);
    //: texture.delete(name): forgets the image named name (string): image[name] goes, and so do the current level's
    //:   texture and lightmap of that name. Returns nothing.
    script()->add(String("delete"), luaTextureDelete, table);
    luaImage = script()->add(String("image"));
    return true;
}
