// The current level's Lua globals: level, levelManager, obj, mat, fog and
// camera, their fields bound to the level's members.

#include "ScriptConsole.hpp"
#include "camera.hpp"
#include "level.hpp"
#include "levelLoadProgressive.hpp"
#include "levelSave.hpp"
#include "script.hpp"
#include "vector_script.hpp"

#include <lua.hpp>

#include <array>

namespace {

// The name arguments at 1 to count, after which the stack is emptied.
template <size_t count>
std::array<String, count> nameArguments(lua_State* L) {
    std::array<String, count> names = checkedStrings<count>(L);
    lua_settop(L, 0);
    return names;
}

// level.add(name, type) or level.add{name = , type = }. One argument that is
// no table of exactly two fields adds under empty texts, which Level::add
// refuses as an unknown type.
int luaAdd(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    String name, type;
    if (args.size() == 2) {
        if (args[0].type != LuaType::STRING || args[1].type != LuaType::STRING) {
            console()->write("add error, bad arguments");
            return 0;
        }
        name = args[0].text;
        type = args[1].text;
    } else if (args.size() == 1) {
        if (args[0].type == LuaType::TABLE && args[0].children.size() == 2) {
            for (const LuaType* field : args[0].children) {
                if (field->type != LuaType::STRING) continue;
                if (field->name == "name") name = field->text;
                if (field->name == "type") type = field->text;
            }
        }
    } else {
        console()->write("add error, bad arguments");
        return 0;
    }
    level->add(name, type);
    return 0;
}

// level.copy(source, destination) and level.rename(old, new): the two names
// in order to the level's operation.
template <bool (Level::*operation)(String, String)>
int luaTwoNames(lua_State* L) {
    const auto names = nameArguments<2>(L);
    (level->*operation)(names[0], names[1]);
    return 0;
}

// level.delete(name)
int luaDelete(lua_State* L) {
    const auto names = nameArguments<1>(L);
    level->remove(names[0]);
    return 0;
}

// level.mask(name)
int luaMask(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() == 1 && args[0].type == LuaType::STRING) level->maskName = args[0].text;
    return 0;
}

// levelManager.new()
int luaLevelNew(lua_State* L) {
    lua_settop(L, 0);
    newLevel();
    return 0;
}

// levelManager.delete(name)
int luaLevelDelete(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() != 1 || args[0].type != LuaType::STRING) {
        console()->write("Error, bad arguments to levelManager.delete()");
        return 0;
    }
    const String& name = args[0].text;
    if (name == level->name) {
        console()->write("Error, can not delete the level '" + name + "' because it is the current level.");
        return 0;
    }
    deleteLevel(name);
    return 0;
}

// levelManager.hide(name)
int luaLevelHide(lua_State* L) {
    const auto names = nameArguments<1>(L);
    hideLevel(names[0]);
    return 0;
}

// levelManager.show(name)
int luaLevelShow(lua_State* L) {
    const auto names = nameArguments<1>(L);
    showLevel(names[0]);
    return 0;
}

// levelManager.list() -> {[0] = name, ...}
int luaLevelList(lua_State* L) {
    lua_settop(L, 0);
    if (loadedLevels.empty()) return 0;
    lua_newtable(L);
    for (size_t i = 0; i < loadedLevels.size(); ++i) {
        lua_pushlstring(L, loadedLevels[i]->name.data(), loadedLevels[i]->name.size());
        lua_rawseti(L, -2, static_cast<int>(i));
    }
    return 1;
}

// levelManager.swap(a, b): the two levels change places in the drawing order.
int luaLevelSwap(lua_State* L) {
    const auto names = nameArguments<2>(L);
    const String& a = names[0];
    const String& b = names[1];
    int first = -1, second = -1;
    for (size_t i = 0; i < loadedLevels.size(); ++i) {
        if (loadedLevels[i]->name == a) first = static_cast<int>(i);
        if (loadedLevels[i]->name == b) second = static_cast<int>(i);
    }
    // Both must exist: an unknown name is said once and nothing moves.
    if (first < 0 || second < 0) {
        console()->write("error, level '" + (first < 0 ? a : b) + "' not found");
        return 0;
    }
    std::swap(loadedLevels[first], loadedLevels[second]);
    return 0;
}

}  // namespace

bool Level::scriptInit(bool objTablesExist) {
    Script* host = script();
    luaLevelManager = host->add(String("levelManager"));
    host->add(String("delete"), luaLevelDelete, luaLevelManager);
    host->add(String("list"), luaLevelList, luaLevelManager);
    host->add(String("swap"), luaLevelSwap, luaLevelManager);
    host->add(String("hide"), luaLevelHide, luaLevelManager);
    host->add(String("show"), luaLevelShow, luaLevelManager);
    host->add(String("new"), luaLevelNew, luaLevelManager);

    luaLevel = host->add(String("level"));
    host->add(String("load"), luaLoad, luaLevel);
    host->add(String("save"), luaSave, luaLevel);
    host->add(String("add"), luaAdd, luaLevel);
    host->add(String("mask"), luaMask, luaLevel);
    host->add(String("delete"), luaDelete, luaLevel);
    host->add(String("copy"), luaTwoNames<&Level::copy>, luaLevel);
    host->add(String("name"), &name, luaLevel);
    host->add(String("rename"), luaTwoNames<&Level::rename>, luaLevel);
    LuaType* viewport = host->add(String("viewport"), luaLevel);
    addVector(host, "pos", &viewportPos, viewport);
    addVector(host, "scale", &viewportScale, viewport);
    addRgb(host, "ambient", &ambient, luaLevel);

    if (!objTablesExist) {
        luaObj = host->add(String("obj"));
        luaMat = host->add(String("mat"));
    }

    luaFog = host->add(String("fog"));
    host->add(String("on"), &fog.on, luaFog);
    host->add(String("near"), &fog.near, luaFog);
    host->add(String("far"), &fog.far, luaFog);
    addRgb(host, "color", &fog.color, luaFog);

    // Bound to the camera that is current now; a later change of the current
    // camera does not move the bindings. A table the level made before (kept
    // under its own name while the level was not current) loses its bindings.
    host->deleteGlobal(luaCamera);
    luaCamera = host->add(String("camera"));
    host->add(String("fov"), &camera->fov, luaCamera);
    host->add(String("orthographic"), &camera->orthographic, luaCamera);
    host->add(String("fly"), &camera->fly, luaCamera);
    host->add(String("speed"), &camera->speed, luaCamera);
    host->add(String("freeze"), &camera->freeze, luaCamera);
    host->add(String("freezeFrustum"), &camera->freezeFrustum, luaCamera);
    addVector(host, "pos", &camera->pos, luaCamera);
    addVector(host, "rot", &camera->rot, luaCamera);
    addVector(host, "scale", &camera->scale, luaCamera);
    LuaType* clip = host->add(String("clip"), luaCamera);
    host->add(String("near"), &camera->near, clip);
    host->add(String("far"), &camera->far, clip);
    LuaType* limit = host->add(String("limit"), luaCamera);
    LuaType* limitX = host->add(String("x"), limit);
    host->add(String("on"), &camera->limitXOn, limitX);
    host->add(String("min"), &camera->limitXMin, limitX);
    host->add(String("max"), &camera->limitXMax, limitX);

    if (objTablesExist) host->syncTo(nullptr);
    return true;
}

void Level::dropGlobalEntry(LuaType* table, const String& key) {
    if (!table) return;
    lua_State* L = script()->state;
    // The key goes to Lua as a value: no source text is made of a name.
    lua_pushlstring(L, table->name.data(), table->name.size());
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (lua_istable(L, -1)) {
        lua_pushlstring(L, key.data(), key.size());
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

void Level::dropLuaEntry(LuaType* table, const String& key, const void* element, size_t size) {
    if (!table) return;
    dropGlobalEntry(table, key);
    // A table that a script still holds must not reach the element's storage.
    script()->removeBindingsInto(table, element, size);
}
