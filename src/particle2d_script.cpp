// The Lua face of a 2D particle system: its entry in the level's obj table
// and its method load, which finds the system by self's name among the current
// level's 2D particle systems.

#include "element_script.hpp"
#include "level.hpp"
#include "particle2d.hpp"
#include "particleShared_script.hpp"

namespace {

const TextMethodLines loadLines = {"Particle2d Error: Bad arguments", "Particle2d error: bad arguments",
                                   "Particle2d error (internal): no name given"};

// load(self, path): the system's sprite.
int luaParticle2dLoad(lua_State* L) {
    String path;
    if (Particle2d* system = textMethodElement(L, loadLines, &Level::particle2dMap, &path)) system->load(path);
    return 0;
}

}  // namespace

int Level::luaUpload(Particle2d* system) {
    if (!luaObj) return 0;
    Script* host = script();
    GlueBatch batch(host);
    LuaType* table = host->add(system->name, luaObj);
    host->add(String("life"), &system->life, table);
    host->add(String("lifeRandom"), &system->lifeRandom, table);
    host->add(String("load"), luaParticle2dLoad, table);
    host->add(String("number"), &system->number, table);
    host->add(String("type"), &system->type, table);
    host->add(String("name"), &system->name, table);
    host->add(String("ratio"), &system->ratio, table);
    host->add(String("on"), &system->on, table);
    publishParticleLooks(host, system, table);
    return 1;
}
