// The Lua face of a light: its entry in the level's obj table.

#include "level.hpp"
#include "light.hpp"
#include "vector_script.hpp"

int Level::luaUpload(Light* light) {
    if (!luaObj) return 0;
    Script* host = script();
    GlueBatch batch(host);
    LuaType* table = host->add(light->name, luaObj);
    //: obj.<pointlight|spotlight>.name: the light's name, its key in obj; read it, do not change it.
    host->add(String("name"), &light->name, table);
    //: obj.<pointlight|spotlight>.shadow: lightmap.render darkens what other meshes hide from this light (by umbra).
    //:   Default true.
    host->add(String("shadow"), &light->shadow, table);
    //: obj.<pointlight|spotlight>.shadowQuality: a number nothing reads. Default 3.
    host->add(String("shadowQuality"), &light->shadowQuality, table);
    //: obj.<pointlight|spotlight>.umbra: how much of the light a shadow lets through when lightmap.render bakes, 0
    //:   (black shadows) to 1 (no shadow). Default 1.
    host->add(String("umbra"), &light->umbra, table);
    //: obj.<pointlight|spotlight>.intensity: stored in level files; neither drawing nor baking reads it (use color).
    //:   Default 1.
    host->add(String("intensity"), &light->intensity, table);
    //: obj.<pointlight|spotlight>.cone: a spot light's full opening angle, degrees, when baked. Default 60.
    host->add(String("cone"), &light->cone, table);
    //: obj.<pointlight|spotlight>.spread: how fast a baked spot light fades from its axis to the cone's edge (higher is
    //:   narrower). Default 2.
    host->add(String("spread"), &light->spread, table);
    //: obj.<pointlight|spotlight>.falloff: how a baked light fades with distance.
    LuaType* falloff = host->add(String("falloff"), table);
    //: obj.<pointlight|spotlight>.falloff.start: full light up to this distance, world units. Default 0.
    host->add(String("start"), &light->falloffStart, falloff);
    //: obj.<pointlight|spotlight>.falloff.stop: no light from this distance on (it fades linearly between start and
    //:   stop), world units. Default 100.
    host->add(String("stop"), &light->falloffStop, falloff);
    //: obj.<pointlight|spotlight>.pos: where the light is, world units. Default 0, 0, 0.
    addVector(host, "pos", &light->pos, table);
    //: obj.<pointlight|spotlight>.rot: the direction of a spot light's axis, degrees (used when baking). Default 0, 0,
    //:   0.
    addVector(host, "rot", &light->rot, table);
    //: obj.<pointlight|spotlight>.color: the light's colour (above 1 is brighter). Drawing lights only meshes that have
    //:   a lightmap; lightmap.render bakes it into one. Default 1, 1, 1.
    addRgb(host, "color", &light->color, table);
    return 1;
}
