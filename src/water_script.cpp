#include "water_script.hpp"

#include "script.hpp"
#include "water.hpp"

namespace {

int luaBuild(lua_State*) { return 0; }

}  // namespace

bool waterScriptInit() {
    Script* s = script();
    LuaType* table = s->add(String("water"));
    LuaType* direction = s->add(String("direction"), table);
    s->add(String("x"), &waterDirection.x, direction);
    s->add(String("y"), &waterDirection.y, direction);
    s->add(String("zBias"), &waterZBias, table);
    s->add(String("fresnel"), &waterFresnel, table);
    s->add(String("distort"), &waterDistort, table);
    s->add(String("build"), luaBuild, table);
    waterDirection = FloatVector2d(1, 3);
    return true;
}
