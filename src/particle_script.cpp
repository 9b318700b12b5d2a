// The Lua face of a 3D particle system: its entry in the level's obj table
// and its method load, which finds the system by self's name among the current
// level's 3D particle systems.

#include "element_script.hpp"
#include "level.hpp"
#include "particle.hpp"
#include "particleShared_script.hpp"

namespace {

const TextMethodLines loadLines = {"Particle Error: Bad arguments", "Particle error: bad arguments",
                                   "Particle error (internal): no name given"};

// load(self, path): the system's sprite.
int luaParticleLoad(lua_State* L) {
    String path;
    if (Particle* system = textMethodElement(L, loadLines, &Level::particleMap, &path)) system->load(path);
    return 0;
}

}  // namespace

int Level::luaUpload(Particle* system) {
    if (!luaObj) return 0;
    Script* host = script();
    GlueBatch batch(host);
    LuaType* table = host->add(system->name, luaObj);
    host->add(String("life"), &system->life, table);
    host->add(String("lifeRandom"), &system->lifeRandom, table);
    host->add(String("number"), &system->number, table);
    host->add(String("type"), &system->type, table);
    host->add(String("name"), &system->name, table);
    host->add(String("orient"), &system->orient, table);
    host->add(String("ratio"), &system->ratio, table);
    host->add(String("visible"), &system->visible, table);
    host->add(String("load"), luaParticleLoad, table);
    host->add(String("on"), &system->on, table);
    host->add(String("thickness"), &system->thickness, table);
    publishParticleLooks(host, system, table);
    return 1;
}
