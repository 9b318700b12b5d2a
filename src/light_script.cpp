// The Lua face of a light: its entry in the level's obj table.

#include "level.hpp"
#include "light.hpp"
#include "vector_script.hpp"

int Level::luaUpload(Light* light) {
    if (!luaObj) return 0;
    Script* host = script();
    GlueBatch batch(host);
    LuaType* table = host->add(light->name, luaObj);
    host->add(String("name"), &light->name, table);
    host->add(String("shadow"), &light->shadow, table);
    host->add(String("shadowQuality"), &light->shadowQuality, table);
    host->add(String("umbra"), &light->umbra, table);
    host->add(String("intensity"), &light->intensity, table);
    host->add(String("cone"), &light->cone, table);
    host->add(String("spread"), &light->spread, table);
    LuaType* falloff = host->add(String("falloff"), table);
    host->add(String("start"), &light->falloffStart, falloff);
    host->add(String("stop"), &light->falloffStop, falloff);
    addVector(host, "pos", &light->pos, table);
    addVector(host, "rot", &light->rot, table);
    addRgb(host, "color", &light->color, table);
    return 1;
}
