#pragma once

// What the 3D and the 2D particle systems share: a random number as the
// systems draw it, a pool that running out of memory does not end, and the
// sprite image with its failure line.

#include <cstddef>
#include <new>

#include "HelperLibString.hpp"

// The next number of the engine's generator, in [0, 1), as a float.
float randomUnit();

// The most vertices one particle system or hair draws in a frame: 2^18, as
// many as a 512 x 512 area has pixels. More could not show one by one, and
// drawing them would cost a frame seconds; a count past it is refused.
const long drawnVertexLimit = 1L << 18;
// A particle draws four vertices at most (a sprite's quad).
const long particleVertices = 4;

// Whether count records of verticesEach vertices stay within the limit;
// when not, the console line "<kind> error: <count> <what> are more than the
// <limit / verticesEach> a frame draws".
bool withinDrawLimit(const char* kind, long count, long verticesEach, const String& what);

// The console line of a pool of count records that could not be had: "<kind>
// error: no memory for <count> <what>".
void reportNoMemory(const char* kind, long count, const char* what);

// count records, value-initialised; null, after the console line above, when
// memory runs out. The callers keep counts within the draw limit first.
template <class Record>
Record* newPool(long count, const char* kind, const char* what = "particles") {
    Record* pool = nullptr;
    if (count >= 0 && static_cast<unsigned long>(count) <= static_cast<size_t>(-1) / sizeof(Record))
        pool = new (std::nothrow) Record[static_cast<size_t>(count)]();
    if (!pool) reportNoMemory(kind, count, what);
    return pool;
}

// A particle past its lifetime is born again while the system is on, and
// otherwise dies where it is; true for such a particle, which then takes no
// time step. An age or lifetime that is no number (a NaN life or time step
// once) ends the life too: no step would end it.
template <class System, class State>
bool renewIfExpired(System& system, State& particle) {
    if (particle.age <= particle.lifetime) return false;
    if (system.on)
        system.remake(&particle);
    else
        particle.alive = false;
    return true;
}

// Loads the sprite image (a path relative to the resource folder) as a
// texture into *sprite: true, the sprite before gone; false, with the console
// line "Error loading file '<path>', <reason>" and *sprite as it was, when it
// cannot be read.
bool loadSprite(const String& path, int* sprite);

// Deletes the sprite's texture, which its particle system alone shows; -1 is
// no sprite.
void releaseSprite(int* sprite);
