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
    //: obj.<particle>.life: the shortest lifetime of a particle, in frames at 60 frames a second (it ages by time each
    //:   frame); each gets life + lifeRandom × a random 0 to 1. Default 100.
    host->add(String("life"), &system->life, table);
    //: obj.<particle>.lifeRandom: the random part of the lifetime. Default 100.
    host->add(String("lifeRandom"), &system->lifeRandom, table);
    //: obj.<particle>.number: how many particles the system keeps alive; a change keeps the existing ones and adds or
    //:   drops at the end. At most 65536: the next frame that draws the system refuses more with a console line and
    //:   sets number back to the particles it has (0 before its first frame). Default 100.
    host->add(String("number"), &system->number, table);
    //: obj.<particle>.type: "lines" (each particle a line of its scale, in color, thickness pixels wide), "sprite"
    //:   (each a picture loaded by load, scale.x wide and scale.y high, in its colour) or anything else (points of
    //:   scale.x pixels). Default "lines".
    host->add(String("type"), &system->type, table);
    //: obj.<particle>.name: the system's name, its key in obj; read it, do not change it.
    host->add(String("name"), &system->name, table);
    //: obj.<particle>.orient: "none" keeps sprites in the x-y plane; anything else turns them to face the camera's
    //:   heading. Default "xyz".
    host->add(String("orient"), &system->orient, table);
    //: obj.<particle>.ratio: when not 0, each new particle's height is its width divided by this. Default 0.
    host->add(String("ratio"), &system->ratio, table);
    //: obj.<particle>.visible: the system is drawn and moves (it moves only while drawn). Default true.
    host->add(String("visible"), &system->visible, table);
    //: obj.<particle>.load(path): the image file path (string, relative to the resource folder) becomes the sprite of
    //:   type "sprite". A sprite is mixed with what lies behind it by its alpha (the picture's times the colour's),
    //:   so the picture wants alpha (a 32-bit TGA): one without (a BMP, a JPEG) shows as whole squares, its black
    //:   included. Returns nothing.
    host->add(String("load"), luaParticleLoad, table);
    //: obj.<particle>.on: particles whose life is over are born again; false lets them die out. Default true.
    host->add(String("on"), &system->on, table);
    //: obj.<particle>.thickness: the width of "lines" particles, pixels. Default 1.
    host->add(String("thickness"), &system->thickness, table);
    publishParticleLooks(host, system, table);
    return 1;
}
