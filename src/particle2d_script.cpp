// The Lua face of a 2D particle system: its entry in the level's obj table
// and its method load, which finds the system by self's name among the current
// level's 2D particle systems.

#include "ScriptConsole.hpp"
#include "element_script.hpp"
#include "level.hpp"
#include "particle2d.hpp"
#include "vector_script.hpp"

namespace {

// load(self, path): the system's sprite.
int luaParticle2dLoad(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() != 2) {
        console()->write("Particle2d Error: Bad arguments");
        return 0;
    }
    if (args[0].type != LuaType::TABLE) console()->write("Particle2d error: bad arguments");
    String path;
    if (args[1].type == LuaType::STRING)
        path = args[1].text;
    else
        console()->write("Particle2d error: bad arguments");
    const String name = elementName(args[0]);
    if (name.empty()) {
        console()->write("Particle2d error (internal): no name given");
        return 0;
    }
    if (!level) return 0;
    if (Particle2d* system = level->particle2dMap.valueOr(name, nullptr)) system->load(path);
    return 0;
}

}  // namespace

int Level::luaUpload(Particle2d* system) {
    if (!luaObj) return 0;
    Script* host = script();
    LuaType* table = host->add(system->name, luaObj);
    host->add(String("life"), &system->life, table);
    host->add(String("lifeRandom"), &system->lifeRandom, table);
    host->add(String("load"), luaParticle2dLoad, table);
    host->add(String("number"), &system->number, table);
    host->add(String("type"), &system->type, table);
    host->add(String("name"), &system->name, table);
    host->add(String("ratio"), &system->ratio, table);
    host->add(String("on"), &system->on, table);
    addColor(host, &system->color, table);
    addColor(host, &system->colorRandom, table, "colorRandom");
    addVector(host, "area", &system->area, table);
    addVector(host, "pos", &system->pos, table);
    addVector(host, "velocity", &system->velocity, table);
    addVector(host, "velocityRandom", &system->velocityRandom, table);
    addVector(host, "scale", &system->scale, table);
    addVector(host, "scaleBias", &system->scaleBias, table);
    addVector(host, "scaleRandom", &system->scaleRandom, table);
    addVector(host, "velocityJitterFreq", &system->velocityJitterFreq, table);
    addVector(host, "velocityJitterAmp", &system->velocityJitterAmp, table);
    return 1;
}
