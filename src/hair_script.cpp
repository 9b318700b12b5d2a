// The Lua face of hair: its entry in the level's obj table and its methods
// setObject, loadWindMap and loadDensityMap, which find the hair by self's
// name among the current level's hair.

#include "element_script.hpp"
#include "hair.hpp"
#include "level.hpp"
#include "vector_script.hpp"

namespace {

// setObject(self, meshName): the mesh the hair grows on.
int luaHairSetObject(lua_State* L) {
    static const TextMethodLines lines = {"Hair setObject Error: Bad arguments, be sure to access as a class",
                                          "Hair setObject error: bad arguments, be sure to access as a class",
                                          "Hair setObject error (internal): no name given"};
    String meshName;
    if (Hair* hair = textMethodElement(L, lines, &Level::hairMap, &meshName)) hair->setObject(meshName);
    return 0;
}

// loadWindMap(self, path): the image whose first channel bends the strands.
int luaHairLoadWindMap(lua_State* L) {
    static const TextMethodLines lines = {"Hair LoadWindMap Error: Bad arguments, be sure to access as a class",
                                          "Hair LoadWindMap Error: Bad arguments, be sure to access as a class",
                                          "Hair LoadWindMap error (internal): no name given"};
    String path;
    if (Hair* hair = textMethodElement(L, lines, &Level::hairMap, &path)) hair->loadWindMap(path);
    return 0;
}

// loadDensityMap(self, path): the image whose first channel thins the roots.
int luaHairLoadDensityMap(lua_State* L) {
    static const TextMethodLines lines = {"Hair LoadDensityMap Error: Bad arguments, be sure to access as a class",
                                          "Hair LoadDensityMap Error: Bad arguments, be sure to access as a class",
                                          "Hair LoadDensityMap error (internal): no name given"};
    String path;
    if (Hair* hair = textMethodElement(L, lines, &Level::hairMap, &path)) hair->loadDensityMap(path);
    return 0;
}

}  // namespace

int Level::luaUpload(Hair* hair) {
    if (!luaObj) return 0;
    Script* host = script();
    GlueBatch batch(host);
    LuaType* table = host->add(hair->name, luaObj);
    host->add(String("visible"), &hair->visible, table);
    host->add(String("setObject"), luaHairSetObject, table);
    host->add(String("loadWindMap"), luaHairLoadWindMap, table);
    host->add(String("loadDensityMap"), luaHairLoadDensityMap, table);
    host->add(String("name"), &hair->name, table);
    host->add(String("curl"), &hair->curl, table);
    host->add(String("stiffness"), &hair->stiffness, table);
    host->add(String("number"), &hair->number, table);
    host->add(String("width"), &hair->width, table);
    host->add(String("length"), &hair->length, table);
    addVector(host, "windVelocity", &hair->windVelocity, table);
    addVector(host, "windPower", &hair->windPower, table);
    addColor(host, &hair->colorBase, table, "colorBase");
    addColor(host, &hair->colorBaseRandom, table, "colorBaseRandom");
    addColor(host, &hair->colorTip, table, "colorTip");
    addColor(host, &hair->colorTipRandom, table, "colorTipRandom");
    return 1;
}
