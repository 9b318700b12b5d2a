// The Lua face of a material: its entry in the level's mat table, fields
// bound to the colours, shininess and uv transforms, and the methods
// addTexture, deleteTexture and shader.

#include "ScriptConsole.hpp"
#include "objects.hpp"

#include <algorithm>
#include "element_script.hpp"
#include "level.hpp"
#include "script.hpp"

namespace {

// mat:addTexture(kind, path)
int luaAddTexture(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (!checkArgs(args, "tss", "add texture error, bad arguments")) return 0;
    const String name = elementName(args[0]);
    if (name.empty()) {
        console()->write("eror, material name bad");
        return 0;
    }
    Material* material = level->materialMap.valueOr(name, nullptr);
    if (!material) {
        console()->write("eror, material not found");
        return 0;
    }
    // A bump map's image file gets an entry of image, which a script that the engine's work runs may not make.
    if (args[1].text.toLower() == "bump" &&
        refusedDuringEngineWork([&] { return "add texture error, texture '" + args[2].text + "' can not be loaded"; }))
        return 0;
    material->addTexture(args[1].text, Path(args[2].text));
    return 0;
}

// mat:deleteTexture(kind)
int luaDeleteTexture(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (!checkArgs(args, "ts", "add texture error, bad arguments")) return 0;
    Material* material = level->materialMap.valueOr(elementName(args[0]), nullptr);
    if (material) material->deleteTexture(args[1].text);
    return 0;
}

// mat:shader("builtin", "multitexturing")
int luaMaterialShader(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (!checkArgs(args, "tss", "shader set error, bad arguments")) return 0;
    Material* material = level->materialMap.valueOr(elementName(args[0]), nullptr);
    if (!material) {
        console()->write("eror, material not found");
        return 0;
    }
    if (args[1].text == "builtin" && args[2].text == "multitexturing") material->shader = 1;
    return 0;
}

void addColor(Script* host, const char* name, FloatVector4d* c, LuaType* parent) {
    LuaType* table = host->add(String(name), parent);
    host->add(String("r"), &c->x, table);
    host->add(String("g"), &c->y, table);
    host->add(String("b"), &c->z, table);
    host->add(String("a"), &c->w, table);
}

void addUvTransform(Script* host, const String& name, UvTransform* uv, LuaType* parent) {
    LuaType* table = host->add(name, parent);
    //: mat.<material>.{uv}.pos: the offset added to the layer's texture coordinates. Default 0, 0.
    LuaType* pos = host->add(String("pos"), table);
    host->add(String("x"), &uv->pos.x, pos);
    host->add(String("y"), &uv->pos.y, pos);
    //: mat.<material>.{uv}.scale: the factor the layer's texture coordinates are multiplied by. Default 1, 1.
    LuaType* scale = host->add(String("scale"), table);
    host->add(String("x"), &uv->scale.x, scale);
    host->add(String("y"), &uv->scale.y, scale);
}

}  // namespace

int Level::luaUpload(Material* material) {
    if (!luaMat || material->name.empty()) return 0;
    Script* host = script();
    GlueBatch batch(host);
    LuaType* table = host->add(material->name, luaMat);
    //: mat.<material>.addTexture(kind, path): loads the image file path (string, relative to the resource folder; or a
    //:   file of a loaded texture library) as a texture of the current level into the slot kind (string): "diffuse"
    //:   (the colour picture), "specular", "bump" (a height map, turned into a normal map), "displacement", "layer1",
    //:   "layer2", "layer3" and "mask1", "mask2", "mask3" (multitexturing layers and their masks; for a cube map
    //:   "front", "back", "left", "right", "top", "bottom"). Returns nothing; a missing file or an unknown kind writes
    //:   a console line.
    host->add(String("addTexture"), luaAddTexture, table);
    //: mat.<material>.deleteTexture(kind): empties the slot kind (string, a name of addTexture's: "diffuse", "bump",
    //:   "mask1", ...); the texture stays loaded. Returns nothing.
    host->add(String("deleteTexture"), luaDeleteTexture, table);
    //: mat.<material>.shader(kind, name): with "builtin", "multitexturing" (strings) the material mixes its layers
    //:   (diffuse, layer1 with mask1, and so on; needs fragment programs); other pairs do nothing. Returns nothing.
    host->add(String("shader"), luaMaterialShader, table);
    //: mat.<material>.shiny: the specular highlight's sharpness (OpenGL shininess, 0 to 128). Default 50.
    host->add(String("shiny"), &material->shiny, table);
    //: mat.<material>.name: the material's name, its key in mat; read it, do not change it.
    host->add(String("name"), &material->name, table);
    //: mat.<material>.diffuse: the surface colour, and its alpha: below 1 makes the meshes transparent (for good: they
    //:   stay in the transparent pass). A mesh without lightmap shows this colour flat (lights do not reach it); with a
    //:   diffuse texture the picture shows with this alpha. Default 0, 0, 0, 0 for a new material (black; a lit mesh
    //:   shows only the ambient): set it, as 1, 1, 1, 1.
    addColor(host, "diffuse", &material->diffuse, table);
    //: mat.<material>.ambient: the colour under the level's ambient light; a mesh with a lightmap takes 1, 1, 1
    //:   instead. Default 0, 0, 0, 0.
    addColor(host, "ambient", &material->ambient, table);
    //: mat.<material>.specular: the highlight colour, for the specular shading of materials with a specular map.
    //:   Default 0, 0, 0, 0.
    addColor(host, "specular", &material->specular, table);
    //: mat.<material>.reflectivity: how much a mirror-like mesh reflects, per channel; a mesh of a loaded level whose
    //:   material has any of it above 0 is drawn as a mirror. Default 0, 0, 0, 0.
    addColor(host, "reflectivity", &material->reflectivity, table);
    //: mat.<material>.uvLightmap: the transform of the lightmap's texture coordinates: pos {x, y} is added to them,
    //:   scale {x, y} multiplies them; a change moves the coordinates of every mesh of the material from the next
    //:   frame. Default pos 0, 0 and scale 1, 1.
    addUvTransform(host, String("uvLightmap"), &material->uvLightmap, table);
    // The seventh layer has no Lua field.
    for (int layer = 0; layer < 6; ++layer)
        //: mat.<material>.<uv0|uv1|uv2|uv3|uv4|uv5>: the transforms of texture layers 0 (the diffuse picture) to 5, as
        //:   uvLightmap: pos {x, y} is added, scale {x, y} multiplies. Default pos 0, 0 and scale 1, 1.
        addUvTransform(host, "uv" + String(layer), &material->uvLayers[layer], table);
    return 1;
}

MaterialControl material;

namespace {

// material.add(name)
int luaAddMaterial(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (checkArgs(args, "s", "add material bad args")) material.add(args[0].text);
    return 0;
}

// material.delete(name)
int luaDeleteMaterial(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (checkArgs(args, "s", "delete material bad args")) material.deleteMaterial(args[0].text);
    return 0;
}

}  // namespace

bool MaterialControl::scriptInit() {
    Script* host = script();
    //: material: makes and removes the current level's materials.
    LuaType* table = host->add(String("material"));
    //: material.add(name): makes a material named name (string) in the current level, with its entry mat[name]; a name
    //:   in use is refused with a console line. Its colours start at 0, 0, 0, 0. Returns nothing.
    host->add(String("add"), luaAddMaterial, table);
    //: material.delete(name): removes the material named name (string) and mat[name], unless a mesh still uses it (a
    //:   console line names the meshes). Returns nothing.
    host->add(String("delete"), luaDeleteMaterial, table);
    return true;
}

int MaterialControl::add(const String& name) {
    level->add(name, "material");
    return 1;
}

bool MaterialControl::deleteMaterial(const String& name) {
    if (level->refusesRemoval("material", name)) return false;
    // A script run below (a metamethod on mat) may not delete it once more or change the current level.
    const EngineWork working;
    Material* doomed = level->materialMap.valueOr(name, nullptr);
    if (!doomed) {
        console()->write("material delete error, material '" + name + "' doesn't exist");
        return false;
    }
    int position = -1;
    for (size_t i = 0; i < level->materials.size(); ++i)
        if (level->materials[i] == doomed) position = static_cast<int>(i);
    // The static meshes of a loaded level hold the index without counting as
    // users: a mesh of that index keeps the material too.
    Array<String> holders;
    for (Object* user : doomed->users) holders.pushBack(user->name);
    for (Object* mesh : level->objects)
        if (mesh->material == position &&
            std::find(doomed->users.begin(), doomed->users.end(), mesh) == doomed->users.end())
            holders.pushBack(mesh->name);
    if (doomed->userCount > 0 || !holders.empty()) {
        console()->write("error, material '" + name + "' is still referenced by an object so it can't be deleted");
        for (const String& holder : holders) console()->write(holder);
        return false;
    }
    // The later materials move down one place: their names must still find them. It leaves the
    // list and the positions before its entry leaves mat, which may run a script (a metamethod): a
    // mesh given it then would be left with the index of the material after it. Its name stays
    // mapped until the entry is gone, so that no new material takes the name meanwhile, and the
    // material itself goes once nothing binds it.
    level->forgetMaterialPosition(name, position);
    if (position >= 0) {
        level->materials[static_cast<size_t>(position)] = nullptr;
        level->materials.erase(position);
    }
    level->materialCount--;
    for (Object* mesh : level->objects) {
        if (mesh->material > position) mesh->material--;
        if (mesh->appliedMaterial > position) mesh->appliedMaterial--;
    }
    level->dropLuaEntry(level->luaMat, name, doomed, sizeof *doomed);
    level->materialMap.erase(name);
    level->materialNumbers.freed(name);
    HeldAddress::resetEveryOn(doomed);
    if (position >= 0) delete doomed;
    return true;
}
