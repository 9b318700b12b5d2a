// The Lua face of instances: the method link, the entry in the level's obj
// table and its removal.

#include "instance_script.hpp"

#include <algorithm>
#include <vector>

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

// The instances whose links are publishing their fields: a link that a script runs in the middle
// of another (a finalizer) comes after it.
std::vector<const Instance*> instancesBeingLinked;

}  // namespace

int luaInstanceLink(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (!checkArgs(args, "..", "link error, bad args")) return 0;
    Instance* instance = calledOn(args[0]);
    if (!instance) return 0;
    // Linked again from a script that the publication runs (a finalizer), it would free the fields
    // being published.
    if (std::find(instancesBeingLinked.begin(), instancesBeingLinked.end(), instance) != instancesBeingLinked.end()) {
        console()->write("link error, '" + instance->name + "' is being linked");
        return 0;
    }
    // Nor may such a script delete the mesh or the instance meanwhile.
    const Counting working(levelWork);
    const ListedWhileAlive<const Instance*> linking(instancesBeingLinked, instance);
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
