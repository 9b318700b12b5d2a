#pragma once

// What the Lua tables of the 3D and the 2D particle systems share: the
// colours and vectors of how new particles look, move and are kicked, which
// both register last and in the same order (two components in 2D, three in 3D).

#include "script.hpp"
#include "vector_script.hpp"

template <class System>
void publishParticleLooks(Script* host, System* system, LuaType* table) {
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
}
