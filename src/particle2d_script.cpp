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
    //: obj.<particle2d>.life: the shortest lifetime of a particle, in frames at 60 frames a second; each gets life +
    //:   lifeRandom × a random 0 to 1. Default 100.
    host->add(String("life"), &system->life, table);
    //: obj.<particle2d>.lifeRandom: the random part of the lifetime. Default 100.
    host->add(String("lifeRandom"), &system->lifeRandom, table);
    //: obj.<particle2d>.load(path): the image file path (string, relative to the resource folder) becomes the sprite of
    //:   type "sprite". A sprite is mixed with what lies behind it by its alpha (the picture's times the colour's),
    //:   so the picture wants alpha (a 32-bit TGA): one without (a BMP, a JPEG) shows as whole squares, its black
    //:   included. Returns nothing.
    host->add(String("load"), luaParticle2dLoad, table);
    //: obj.<particle2d>.number: how many particles the system keeps alive; any change makes them all anew. At most
    //:   65536: the next frame that draws the system refuses more with a console line and sets number back to the
    //:   particles it has (0 before its first frame). Default 100.
    host->add(String("number"), &system->number, table);
    //: obj.<particle2d>.type: "sprite" (each particle the picture loaded by load, or a plain quad without one, scale
    //:   wide and high, in its colour) or "lines" (a line of the system's scale). Default "sprite".
    host->add(String("type"), &system->type, table);
    //: obj.<particle2d>.name: the system's name, its key in obj; read it, do not change it.
    host->add(String("name"), &system->name, table);
    //: obj.<particle2d>.ratio: when not 0, each new particle's height is its width divided by this. Default 0.
    host->add(String("ratio"), &system->ratio, table);
    //: obj.<particle2d>.on: particles whose life is over are born again; false lets them die out. Default true. A 2D
    //:   particle system cannot be removed (see level.delete): make it once and switch it on and off.
    host->add(String("on"), &system->on, table);
    publishParticleLooks(host, system, table);
    return 1;
}
