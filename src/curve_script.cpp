// The Lua face of curves: the method getPos and the entry in the level's obj
// table.

#include "curve_script.hpp"

#include "ScriptConsole.hpp"
#include "camera.hpp"
#include "curve.hpp"
#include "element_script.hpp"
#include "level.hpp"
#include "script.hpp"
#include "vector_script.hpp"

int luaGetCurvePos(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (!checkArgs(args, "t.", "Curve error: bad arguments, should be 2 arguments",
                   "Curve error: bad arguments, should be accessed as a class") ||
        !checkArgs(args, ".n", "Curve error: bad arguments"))
        return 0;
    const String name = elementName(args[0]);
    float x = luaNumberToFloat(args[1].value.number);
    Curve* curve = level ? level->curveMap.valueOr(name, nullptr) : nullptr;
    if (!curve) {
        console()->write("Curve error: the curve '" + name + "' doesn't exist.");
        return 0;
    }
    resultVector(L, curve->getPos(x));
    return 1;
}

int Level::luaUpload(Curve* curve) {
    Script* host = script();
    GlueBatch batch(host);
    LuaType* table = addNamedEntry(host, luaObj, &curve->name);
    if (!table) return 0;
    //: obj.<curve>.visible: a flag for the game's own use; drawing does not read it. Default true.
    host->add(String("visible"), &curve->visible, table);
    //: obj.<curve>.getPos(x): the world position at the fraction x (number, 0 to 1) of the curve's length, as {x, y,
    //:   z}. A curve made by level.add has no points; curves come from level files.
    host->add(String("getPos"), luaGetCurvePos, table);
    //: obj.<curve>.pos: where the curve is, world units. Default 0, 0, 0.
    addVector(host, "pos", &curve->position, table);
    //: obj.<curve>.rot: its turn, degrees. Default 0, 0, 0.
    addVector(host, "rot", &curve->rotation, table);
    //: obj.<curve>.scale: its size factors (drawing only; getPos ignores them). Default 0, 0, 0 for a curve made by
    //:   level.add.
    addVector(host, "scale", &curve->scale, table);
    return 1;
}
