#pragma once

// A 2D particle system: a pool of particles born in a rectangle of the 2D
// overlay with random colour, lifetime, size and velocity, moved each overlay
// pass, kicked at random and born again when their life ends, and drawn as
// lines, as quads textured with a sprite, or as plain quads. The overlay pass
// calls draw() inside its projection; the simulation runs there too.

#include <memory>

#include "HelperLibString.hpp"
#include "Types.hpp"

struct Particle2dState {
    FloatVector2d pos;
    FloatVector2d scale;
    FloatVector2d velocity;
    Color color;
    float age = 0;
    float lifetime = 0;
    bool alive = false;
    float phase = 0;  // in [0, 1), drawn at birth: how likely kicks are
};

class Particle2d {
public:
    Particle2d() = default;
    Particle2d(const Particle2d&) = delete;
    Particle2d& operator=(const Particle2d&) = delete;
    ~Particle2d();

    int poolSize = 0;  // the particles the pool holds
    std::unique_ptr<Particle2dState[]> pool;
    int spriteTexture = -1;
    String name;
    Color color;
    Color colorRandom{0, 0, 0, 0};
    FloatVector2d scale{0, -1};  // also every line's vector
    FloatVector2d scaleRandom;
    FloatVector2d scaleBias;
    FloatVector2d pos;  // the spawn rectangle's corner
    FloatVector2d area{10, 10};
    FloatVector2d velocity{1, 1};  // units per time step
    FloatVector2d velocityRandom{1, 1};
    FloatVector2d velocityJitterAmp;
    FloatVector2d velocityJitterFreq;
    int number = 100;        // wanted; a negative number counts as 0
    String type = "sprite";  // "lines", "sprite", anything else plain quads
    float ratio = 0;         // not 0: a new particle's height is its width / ratio
    float life = 100;        // in time steps
    float lifeRandom = 100;
    bool on = true;  // expired particles are born again; false: they die

    // Gives birth to one particle.
    void remake(Particle2dState* state);
    // A new pool when number changed (nothing moves then), else one time step
    // for every particle; then the pool's drawing. While the overlay repeats
    // its pass (the head-mounted frame's second eye) nothing moves. A pool
    // that cannot be allocated writes a console line and leaves the system
    // as it was, number included.
    void draw();
    // The sprite from an image file (relative to the resource folder); false,
    // with a console line and the old sprite kept, when it cannot be read.
    bool load(String path);

private:
    void rebuild();
    void step();
};
