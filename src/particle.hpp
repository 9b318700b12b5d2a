#pragma once

// A 3D particle system: a pool of particles born in a box around pos with
// random lifetime, colour, velocity and size, moved each time the scene pass
// draws the system, kicked at random and born again when their life ends,
// and drawn as lines (in immediate mode, or from one vertex buffer), as
// sprites turned toward the camera, or as points.

#include <memory>

#include "HelperLibString.hpp"
#include "Types.hpp"

struct ParticleState {
    FloatVector3d pos;
    FloatVector3d velocity;
    Color color{0, 0, 0, 0};
    FloatVector3d scale;
    float phase = 0;  // in [0, 1), drawn at birth: how likely kicks are
    float age = 0;    // time steps since birth
    float lifetime = 0;
    bool alive = false;
};

class Particle {
public:
    Particle() = default;
    Particle(const Particle&) = delete;
    Particle& operator=(const Particle&) = delete;
    ~Particle();

    int poolSize = 0;  // the particles of the pool in use
    std::unique_ptr<ParticleState[]> pool;
    int spriteTexture = -1;
    unsigned int lineBuffer = 0;
    bool lineBufferMade = false;
    String name;
    bool visible = true;      // the scene pass draws, and so moves, the system only while true
    float ratio = 0;          // not 0: a new particle's scale y is its scale x / ratio
    Color color{1, 0, 0, 1};  // also the colour of every line
    Color colorRandom{0, 0, 0, 0};
    FloatVector3d scale{0, -1, 0};  // line vector, sprite width and height, x the point size
    FloatVector3d scaleRandom;
    FloatVector3d scaleBias;
    FloatVector3d pos;  // the spawn box's centre
    FloatVector3d area{10, 0, 10};
    FloatVector3d velocity{0, -1, 0};  // units per time step
    FloatVector3d velocityRandom{0, -1, 0};
    FloatVector3d velocityJitterAmp;
    FloatVector3d velocityJitterFreq;
    float thickness = 1;    // line width in pixels
    float number = 100;     // wanted, truncated; a negative number becomes 0
    String type = "lines";  // "lines", "sprite", anything else points
    String orient = "xyz";  // "none" or "": sprites in the x-y plane; else turned with the camera
    float life = 100;       // in time steps
    float lifeRandom = 100;
    bool on = true;  // expired particles are born again; false: they die

    // Gives birth to one particle.
    void remake(ParticleState* state);
    // The pool resized when number changed (nothing moves then), else one
    // time step for every particle; then the pool's drawing. While the scene
    // pass repeats for the head-mounted frame's second eye nothing moves. A
    // pool that cannot be allocated writes a console line and leaves the
    // system as it was, number included.
    void draw();
    // The sprite from an image file (relative to the resource folder); false,
    // with a console line and the old sprite kept, when it cannot be read.
    bool load(String path);

private:
    // The vertex-buffer path's two vertices per particle, as large as the pool.
    std::unique_ptr<FloatVector3d[]> lineVertices;
    int capacity = 0;  // particles the pool's storage holds

    void resize(int wanted, int held);
    void step(int count);
    void drawLines(int count);
    void drawSprites(int count);
    void drawPoints(int count);
};
