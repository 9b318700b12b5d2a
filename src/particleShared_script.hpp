#pragma once

// What the Lua tables of the 3D and the 2D particle systems share: the
// colours and vectors of how new particles look, move and are kicked, which
// both register last and in the same order (two components in 2D, three in 3D).

#include "script.hpp"
#include "vector_script.hpp"

template <class System>
void publishParticleLooks(Script* host, System* system, LuaType* table) {
    //: obj.<particle>.color: the colour of new particles (of all lines). Default 1, 0, 0, 1 (red).
    //: obj.<particle2d>.color: the colour of new particles. Default 1, 1, 1, 1.
    addColor(host, &system->color, table);
    //: obj.<particle|particle2d>.colorRandom: a random 0 to 1 times this is added to each new particle's colour, per
    //:   channel. Default 0, 0, 0, 0.
    addColor(host, &system->colorRandom, table, "colorRandom");
    //: obj.<particle>.area: the size of the box around pos in which particles are born, world units. Default 10, 0, 10.
    //: obj.<particle2d>.area: the size of the rectangle from pos (to the right, and up for a positive y) in which
    //:   particles are born, pixels. Default 10, 10.
    addVector(host, "area", &system->area, table);
    //: obj.<particle>.pos: the centre of the box where particles are born, world units. Default 0, 0, 0.
    //: obj.<particle2d>.pos: the corner of the rectangle where particles are born: x pixels from the window's left
    //:   edge, y pixels from its top edge, negative downward. Default 0, 0.
    addVector(host, "pos", &system->pos, table);
    //: obj.<particle>.velocity: how far a new particle moves per frame at 60 frames a second, world units. Default 0,
    //:   -1, 0.
    //: obj.<particle2d>.velocity: how far a new particle moves per frame at 60 frames a second, pixels, y up. Default
    //:   1, 1.
    addVector(host, "velocity", &system->velocity, table);
    //: obj.<particle>.velocityRandom: a random 0 to 1 times this is added to each new particle's velocity. Default 0,
    //:   -1, 0.
    //: obj.<particle2d>.velocityRandom: a random 0 to 1 times this is added to each new particle's velocity. Default 1,
    //:   1.
    addVector(host, "velocityRandom", &system->velocityRandom, table);
    //: obj.<particle>.scale: a new particle's size: the line from each particle (type "lines"), or width and height of
    //:   a sprite, or x as the point size. Default 0, -1, 0.
    //: obj.<particle2d>.scale: a new particle's width and height, pixels (with "lines" the line of every particle).
    //:   Default 0, -1: nothing shows until it is set.
    addVector(host, "scale", &system->scale, table);
    //: obj.<particle|particle2d>.scaleBias: shapes the random part of the size: a random 0 to 1 is raised to this power
    //:   (0 gives the whole scaleRandom, higher leans towards scale). Default 0.
    addVector(host, "scaleBias", &system->scaleBias, table);
    //: obj.<particle|particle2d>.scaleRandom: the random part added to each new particle's size. Default 0.
    addVector(host, "scaleRandom", &system->scaleRandom, table);
    //: obj.<particle|particle2d>.velocityJitterFreq: how often, per axis, a moving particle's velocity gets a random
    //:   kick (0 never, 1 or more every frame). Default 0.
    addVector(host, "velocityJitterFreq", &system->velocityJitterFreq, table);
    //: obj.<particle|particle2d>.velocityJitterAmp: the size of those kicks, per axis (a random -0.5 to 0.5 times
    //:   this). Default 0.
    addVector(host, "velocityJitterAmp", &system->velocityJitterAmp, table);
}
