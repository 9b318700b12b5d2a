#include "instance_script.hpp"

#include "ScriptConsole.hpp"
#include "instance.hpp"
#include "script.hpp"
#include "services_level.hpp"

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
    Array<LuaType> args = Script::getArgs(L);
    if (args.size() != 2) {
        console()->write("link error, bad args");
        return 0;
    }
    Instance* instance = calledOn(args[0]);
    if (!instance) return 0;
    instance->link(args[1].type == LuaType::STRING ? args[1].text : String());
    return 0;
}
