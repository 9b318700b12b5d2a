// The current level's Lua globals: level, levelManager, obj, mat, fog and
// camera, their fields bound to the level's members.

#include "camera.hpp"
#include "level.hpp"
#include "script.hpp"

#include <lua.hpp>

bool Level::scriptInit(bool objTablesExist) {
    Script* host = script();
    luaLevelManager = host->add(String("levelManager"));

    luaLevel = host->add(String("level"));
    host->add(String("name"), &name, luaLevel);
    LuaType* viewport = host->add(String("viewport"), luaLevel);
    LuaType* viewportPosTable = host->add(String("pos"), viewport);
    host->add(String("x"), &viewportPos.x, viewportPosTable);
    host->add(String("y"), &viewportPos.y, viewportPosTable);
    LuaType* viewportScaleTable = host->add(String("scale"), viewport);
    host->add(String("x"), &viewportScale.x, viewportScaleTable);
    host->add(String("y"), &viewportScale.y, viewportScaleTable);
    LuaType* ambientTable = host->add(String("ambient"), luaLevel);
    host->add(String("r"), &ambient.x, ambientTable);
    host->add(String("g"), &ambient.y, ambientTable);
    host->add(String("b"), &ambient.z, ambientTable);

    if (!objTablesExist) {
        luaObj = host->add(String("obj"));
        luaMat = host->add(String("mat"));
    }

    luaFog = host->add(String("fog"));
    host->add(String("on"), &fog.on, luaFog);
    host->add(String("near"), &fog.near, luaFog);
    host->add(String("far"), &fog.far, luaFog);
    LuaType* fogColor = host->add(String("color"), luaFog);
    host->add(String("r"), &fog.color.x, fogColor);
    host->add(String("g"), &fog.color.y, fogColor);
    host->add(String("b"), &fog.color.z, fogColor);

    // Bound to the camera that is current now; a later change of the current
    // camera does not move the bindings.
    luaCamera = host->add(String("camera"));
    host->add(String("fov"), &camera->fov, luaCamera);
    host->add(String("orthographic"), &camera->orthographic, luaCamera);
    host->add(String("fly"), &camera->fly, luaCamera);
    host->add(String("speed"), &camera->speed, luaCamera);
    host->add(String("freeze"), &camera->freeze, luaCamera);
    host->add(String("freezeFrustum"), &camera->freezeFrustum, luaCamera);
    for (auto [field, v] : {std::pair<const char*, DoubleVector3d*>{"pos", &camera->pos},
                            {"rot", &camera->rot},
                            {"scale", &camera->scale}}) {
        LuaType* table = host->add(String(field), luaCamera);
        host->add(String("x"), &v->x, table);
        host->add(String("y"), &v->y, table);
        host->add(String("z"), &v->z, table);
    }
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

namespace {

// Whether the record or one below it binds a variable inside the element.
bool bindsInto(const LuaType* record, const char* begin, const char* end) {
    if (record->isPointer()) {
        const char* at = static_cast<const char*>(record->value.pointer);
        if (at >= begin && at < end) return true;
    }
    for (const LuaType* child : record->children)
        if (child && bindsInto(child, begin, end)) return true;
    return false;
}

}  // namespace

void Level::dropLuaEntry(LuaType* table, const String& key, const void* element, size_t size) {
    if (!table) return;
    Script* host = script();
    lua_State* L = host->state;
    // The key goes to Lua as a value: no source text is made of a name.
    lua_pushlstring(L, table->name.data(), table->name.size());
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (lua_istable(L, -1)) {
        lua_pushlstring(L, key.data(), key.size());
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
    // A table that a script still holds must not reach the element's storage.
    const char* begin = static_cast<const char*>(element);
    for (size_t i = table->children.size(); i-- > 0;)
        if (table->children[i] && bindsInto(table->children[i], begin, begin + size)) host->remove(table->children[i]);
}
