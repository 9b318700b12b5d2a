// The Lua face of instances: the method link, the entry in the level's obj
// table and its removal.

#include "instance_script.hpp"

#include "ScriptConsole.hpp"
#include "camera.hpp"
#include "instance.hpp"
#include "level.hpp"
#include "script.hpp"
#include "vector_script.hpp"

namespace {

// The instance whose table is the method's first argument; null when the
// argument is no table or names no instance of the current level.
Instance* calledOn(const LuaType& self) {
    if (self.type != LuaType::TABLE || !level) return nullptr;
    const LuaType* name = self.child(String("name"));
    if (!name || name->type != LuaType::STRING) return nullptr;
    return level->instanceMap.valueOr(name->text, nullptr);
}

}  // namespace

int luaInstanceLink(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (!checkArgs(args, "..", "link error, bad args")) return 0;
    Instance* instance = calledOn(args[0]);
    if (!instance) return 0;
    // A link frees the fields the instance published: a script that the engine's work runs (a
    // metamethod, this link's own among them) may not link it then.
    if (refusedDuringEngineWork([&] { return "link error, instance '" + instance->name + "' can not be linked"; }))
        return 0;
    // Nor may such a script delete the mesh or the instance meanwhile.
    const EngineWork working;
    instance->link(args[1].type == LuaType::STRING ? args[1].text : String());
    return 0;
}

int Level::luaUpload(Instance* instance) {
    Script* host = script();
    GlueBatch batch(host);
    LuaType* table = addNamedEntry(host, luaObj, &instance->name);
    if (!table) return 0;
    //: obj.<instance>.link(mesh): draws the mesh named mesh (string) a second time, as this instance (with
    //:   engine.sceneGraph on, in the "modern" and "list" paths of engine.optimize); the entry gains pos, rot, scale
    //:   and posOverride, rotOverride, scaleOverride. Returns nothing. An instance never linked draws nothing.
    host->add(String("link"), luaInstanceLink, table);
    instance->luaTable = table;
    return 1;
}

int Level::luaRemove(Instance* instance) {
    instance->dropLuaTable();
    dropLuaEntry(luaObj, instance->name, instance, sizeof *instance);
    return 1;
}
