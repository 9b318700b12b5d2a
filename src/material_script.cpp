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

bool isString(const LuaType& arg) { return arg.type == LuaType::STRING; }

// mat:addTexture(kind, path)
int luaAddTexture(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() != 3 || args[0].type != LuaType::TABLE || !isString(args[1]) || !isString(args[2])) {
        console()->write("add texture error, bad arguments");
        return 0;
    }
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
    material->addTexture(args[1].text, Path(args[2].text));
    return 0;
}

// mat:deleteTexture(kind)
int luaDeleteTexture(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() != 2 || args[0].type != LuaType::TABLE || !isString(args[1])) {
        console()->write("add texture error, bad arguments");
        return 0;
    }
    Material* material = level->materialMap.valueOr(elementName(args[0]), nullptr);
    if (material) material->deleteTexture(args[1].text);
    return 0;
}

// mat:shader("builtin", "multitexturing")
int luaMaterialShader(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() != 3 || args[0].type != LuaType::TABLE || !isString(args[1]) || !isString(args[2])) {
        console()->write("shader set error, bad arguments");
        return 0;
    }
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
    LuaType* pos = host->add(String("pos"), table);
    host->add(String("x"), &uv->pos.x, pos);
    host->add(String("y"), &uv->pos.y, pos);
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
    host->add(String("addTexture"), luaAddTexture, table);
    host->add(String("deleteTexture"), luaDeleteTexture, table);
    host->add(String("shader"), luaMaterialShader, table);
    host->add(String("shiny"), &material->shiny, table);
    host->add(String("name"), &material->name, table);
    addColor(host, "diffuse", &material->diffuse, table);
    addColor(host, "ambient", &material->ambient, table);
    addColor(host, "specular", &material->specular, table);
    addColor(host, "reflectivity", &material->reflectivity, table);
    addUvTransform(host, String("uvLightmap"), &material->uvLightmap, table);
    // The seventh layer has no Lua field.
    for (int layer = 0; layer < 6; ++layer)
        addUvTransform(host, "uv" + String(layer), &material->uvLayers[layer], table);
    return 1;
}

MaterialControl material;

namespace {

const LuaType* oneString(const LuaArgs& args) {
    return args.size() == 1 && args[0].type == LuaType::STRING ? &args[0] : nullptr;
}

// material.add(name)
int luaAddMaterial(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (const LuaType* name = oneString(args))
        material.add(name->text);
    else
        console()->write("add material bad args");
    return 0;
}

// material.delete(name)
int luaDeleteMaterial(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (const LuaType* name = oneString(args))
        material.deleteMaterial(name->text);
    else
        console()->write("delete material bad args");
    return 0;
}

}  // namespace

bool MaterialControl::scriptInit() {
    Script* host = script();
    LuaType* table = host->add(String("material"));
    host->add(String("add"), luaAddMaterial, table);
    host->add(String("delete"), luaDeleteMaterial, table);
    return true;
}

int MaterialControl::add(const String& name) {
    level->add(name, "material");
    return 1;
}

bool MaterialControl::deleteMaterial(const String& name) {
    Material* doomed = level->materialMap.valueOr(name, nullptr);
    if (!doomed) {
        console()->write("material delete error, material '" + name + "' doesn't exist");
        return false;
    }
    int position = -1;
    for (size_t i = 0; i < level->materials.size(); ++i)
        if (level->materials[i] == doomed) position = static_cast<int>(i);
    // Meshes made by level.add or an import hold the index without counting
    // as users: a mesh of that index keeps the material too.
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
    // Only now that it goes: its entry leaves mat.
    level->dropLuaEntry(level->luaMat, name, doomed, sizeof *doomed);
    level->materialIndex.erase(name);
    level->materialMap.erase(name);
    level->materials.erase(position);
    level->materialCount--;
    for (Object* mesh : level->objects) {
        if (mesh->material > position) mesh->material--;
        if (mesh->appliedMaterial > position) mesh->appliedMaterial--;
    }
    return true;
}
