/*
 * Simulates and draws a 2D particle system in one call per overlay pass. draw() replaces the pool
 * through rebuild() when number differs from poolSize and otherwise advances it through step();
 * both give birth through remake(). The rest of draw() reads the pool in immediate mode, as lines
 * or as quads, and skips dead particles, which keep their slots.
 */
#include "particle2d.hpp"

#include "gl.hpp"

#include <cmath>

#include "framePass.hpp"
#include "particleShared.hpp"
#include "timeingMac.hpp"

namespace {

void setColor(const Color& c) { glColor4f(c.r, c.g, c.b, c.a); }

}  // namespace

void Particle2d::remake(Particle2dState* state) {
    state->color.r = color.r + colorRandom.r * randomUnit();
    state->color.g = color.g + colorRandom.g * randomUnit();
    state->color.b = color.b + colorRandom.b * randomUnit();
    state->color.a = color.a + colorRandom.a * randomUnit();
    state->phase = randomUnit();
    state->alive = true;
    state->age = 0;
    state->lifetime = life + lifeRandom * randomUnit();
    // Here pos is a corner, not the centre: pos.x 0 and area.x 10 give 0 up to 10.
    state->pos.x = pos.x + area.x * randomUnit();
    state->pos.y = pos.y + area.y * randomUnit();
    state->scale.x = scale.x + scaleRandom.x * std::pow(randomUnit(), scaleBias.x);
    state->scale.y = scale.y + scaleRandom.y * std::pow(randomUnit(), scaleBias.y);
    if (ratio != 0) state->scale.y = state->scale.x / ratio;
    state->velocity.x = velocity.x + velocityRandom.x * randomUnit();
    state->velocity.y = velocity.y + velocityRandom.y * randomUnit();
}

void Particle2d::rebuild() {
    const int wanted = number > 0 ? number : 0;
    if (!withinDrawLimit("Particle2d", wanted, particleVertices, "particles")) {
        // With number equal to poolSize again the next draw() steps the old particles; otherwise
        // it would try the refused rebuild once more.
        number = poolSize;
        return;
    }
    Particle2dState* fresh = newPool<Particle2dState>(wanted, "Particle2d");
    if (fresh == nullptr) {
        number = poolSize;
        return;
    }
    // The old pool is freed only now that the new one exists, so the early returns above leave it
    // whole.
    pool.reset(fresh);
    poolSize = wanted;
    for (int i = 0; i < poolSize; ++i) remake(&pool[i]);
}

void Particle2d::step() {
    const float dt = engineTime.timeScale;
    for (int i = 0; i < poolSize; ++i) {
        Particle2dState& particle = pool[i];
        if (renewIfExpired(*this, particle)) continue;
        const float threshold = particle.phase * randomUnit();
        // The axes share one threshold but draw their kicks apart, so whether a kick comes does
        // not decide its size or sign.
        if (velocityJitterFreq.x > threshold) particle.velocity.x += velocityJitterAmp.x * (randomUnit() - 0.5f);
        if (velocityJitterFreq.y > threshold) particle.velocity.y += velocityJitterAmp.y * (randomUnit() - 0.5f);
        particle.age += dt;
        particle.pos.x += particle.velocity.x * dt;
        particle.pos.y += particle.velocity.y * dt;
    }
}

void Particle2d::draw() {
    if (!overlayRepeat) {
        // Since poolSize starts at 0, the first draw with the default number of 100 builds the
        // pool.
        if (number != poolSize)
            rebuild();
        else
            step();
    }

    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    if (type == "lines") {
        glBegin(GL_LINES);
        for (int i = 0; i < poolSize; ++i) {
            const Particle2dState& particle = pool[i];
            setColor(particle.color);
            if (!particle.alive) continue;
            glVertex3f(particle.pos.x, particle.pos.y, 0);
            glVertex3f(particle.pos.x + scale.x, particle.pos.y + scale.y, 0);
        }
        glEnd();
        return;
    }
    // Without a loaded sprite, texturing and blending stay off and the quads below come out plain,
    // their alpha without effect.
    if (type == "sprite" && spriteTexture != -1) {
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(spriteTexture));
        glEnable(GL_BLEND);
    }
    glBegin(GL_QUADS);
    for (int i = 0; i < poolSize; ++i) {
        const Particle2dState& particle = pool[i];
        setColor(particle.color);
        if (!particle.alive) continue;
        const float x = particle.pos.x, y = particle.pos.y, w = particle.scale.x, h = particle.scale.y;
        glTexCoord2f(0, 0);
        glVertex3f(x, y, 0);
        glTexCoord2f(1, 0);
        glVertex3f(x + w, y, 0);
        glTexCoord2f(1, 1);
        // A negative height hangs the quad below its position: y -20 and h -10 reach down to -30.
        glVertex3f(x + w, y + h, 0);
        glTexCoord2f(0, 1);
        glVertex3f(x, y + h, 0);
    }
    glEnd();
}

Particle2d::~Particle2d() { releaseSprite(&spriteTexture); }

bool Particle2d::load(String path) { return loadSprite(path, &spriteTexture); }
