#include "water_script.hpp"

#include "script.hpp"
#include "water.hpp"

namespace {

int luaBuild(lua_State*) { return 0; }

}  // namespace

bool waterScriptInit() {
    Script* s = script();
    //: water: the look of the level's water mesh (a mesh the editor marks as water; engine.water chooses its quality).
    LuaType* table = s->add(String("water"));
    //: water.direction: how fast the water's textures scroll along its x and z, world units per frame at 60 frames a
    //:   second. Default 1, 3.
    LuaType* direction = s->add(String("direction"), table);
    s->add(String("x"), &waterDirection.x, direction);
    s->add(String("y"), &waterDirection.y, direction);
    //: water.zBias: how far the mirror image is lifted against flicker; 0 turns the lift and the program's depth
    //:   writing off. Default 1.
    s->add(String("zBias"), &waterZBias, table);
    //: water.fresnel: how the reflection grows towards flat viewing angles (passed to the water program). Default 2.
    s->add(String("fresnel"), &waterFresnel, table);
    //: water.distort: how strongly the bump map distorts the reflection (passed to the water program). Default 2.
    s->add(String("distort"), &waterDistort, table);
    //: water.build(): does nothing (kept for scripts that call it).
    s->add(String("build"), luaBuild, table);
    waterDirection = FloatVector2d(1, 3);
    return true;
}
