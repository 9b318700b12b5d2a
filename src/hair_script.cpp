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

// A map's image file gets an entry of image, which a script that the engine's work runs may not make.
bool mapRefused(const String& path) {
    return refusedDuringEngineWork([&] { return "hair map '" + path + "' can not be loaded"; });
}

// loadWindMap(self, path): the image whose first channel bends the strands.
int luaHairLoadWindMap(lua_State* L) {
    static const TextMethodLines lines = {"Hair LoadWindMap Error: Bad arguments, be sure to access as a class",
                                          "Hair LoadWindMap Error: Bad arguments, be sure to access as a class",
                                          "Hair LoadWindMap error (internal): no name given"};
    String path;
    if (Hair* hair = textMethodElement(L, lines, &Level::hairMap, &path); hair && !mapRefused(path))
        hair->loadWindMap(path);
    return 0;
}

// loadDensityMap(self, path): the image whose first channel thins the roots.
int luaHairLoadDensityMap(lua_State* L) {
    static const TextMethodLines lines = {"Hair LoadDensityMap Error: Bad arguments, be sure to access as a class",
                                          "Hair LoadDensityMap Error: Bad arguments, be sure to access as a class",
                                          "Hair LoadDensityMap error (internal): no name given"};
    String path;
    if (Hair* hair = textMethodElement(L, lines, &Level::hairMap, &path); hair && !mapRefused(path))
        hair->loadDensityMap(path);
    return 0;
}

}  // namespace

int Level::luaUpload(Hair* hair) {
    if (!luaObj) return 0;
    Script* host = script();
    GlueBatch batch(host);
    LuaType* table = host->add(hair->name, luaObj);
    //: obj.<hair>.visible: the hair is drawn. Default true.
    host->add(String("visible"), &hair->visible, table);
    //: obj.<hair>.setObject(mesh): grows the strands on the mesh named mesh (string) of the current level, spread over
    //:   its triangles by area. Returns nothing.
    host->add(String("setObject"), luaHairSetObject, table);
    //: obj.<hair>.loadWindMap(path): the image file path (string) whose first channel, scrolling by windVelocity, tells
    //:   how much the wind bends each strand. Returns nothing.
    host->add(String("loadWindMap"), luaHairLoadWindMap, table);
    //: obj.<hair>.loadDensityMap(path): the image file path (string) whose first channel, laid on the mesh's uvs, tells
    //:   where strands grow (dark: fewer); used from the next setObject. Returns nothing.
    host->add(String("loadDensityMap"), luaHairLoadDensityMap, table);
    //: obj.<hair>.name: the hair's name, its key in obj; read it, do not change it.
    host->add(String("name"), &hair->name, table);
    //: obj.<hair>.curl: how far each point of a strand strays at random, world units. Default 1.
    host->add(String("curl"), &hair->curl, table);
    //: obj.<hair>.stiffness: the wind's bending is divided by it. Default 1.
    host->add(String("stiffness"), &hair->stiffness, table);
    //: obj.<hair>.number: the number of strands. Default 100.
    host->add(String("number"), &hair->number, table);
    //: obj.<hair>.width: a strand's line width, pixels. Default 5.
    host->add(String("width"), &hair->width, table);
    //: obj.<hair>.length: a strand's length, world units (a random part is added), where the mesh's normals are 1
    //:   long: strands grow along the normals, scaled by their length. Default 5.
    host->add(String("length"), &hair->length, table);
    //: obj.<hair>.windVelocity: how fast the wind map scrolls over the strands, along x and z. Default 1, 0, 1.
    addVector(host, "windVelocity", &hair->windVelocity, table);
    //: obj.<hair>.windPower: the direction and strength of the wind's bending, world units. Default 1, 0, 1.
    addVector(host, "windPower", &hair->windPower, table);
    //: obj.<hair>.colorBase: the colour at a strand's root. Default 0.05, 0.5, 0, 1 (green).
    addColor(host, &hair->colorBase, table, "colorBase");
    //: obj.<hair>.colorBaseRandom: a random 0 to 1 times this is added to each root's colour. Default 0.01, 0.2, 0, 0.
    addColor(host, &hair->colorBaseRandom, table, "colorBaseRandom");
    //: obj.<hair>.colorTip: the colour at a strand's tip. Default 0.05, 0.8, 0, 1.
    addColor(host, &hair->colorTip, table, "colorTip");
    //: obj.<hair>.colorTipRandom: a random 0 to 1 times this is added to each tip's colour. Default 0.01, 0.2, 0, 0.
    addColor(host, &hair->colorTipRandom, table, "colorTipRandom");
    return 1;
}
