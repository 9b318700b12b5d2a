#include "particle2d.hpp"

#include "gl.hpp"

#include <cmath>
#include <new>

#include "DrawPanels.hpp"
#include "ScriptConsole.hpp"
#include "random.hpp"
#include "texture.hpp"
#include "timeingMac.hpp"

namespace {

float draw01() { return static_cast<float>(randomGen.Random()); }

void setColor(const Color& c) { glColor4f(c.r, c.g, c.b, c.a); }

}  // namespace

void Particle2d::remake(Particle2dState* state) {
    state->color.r = color.r + colorRandom.r * draw01();
    state->color.g = color.g + colorRandom.g * draw01();
    state->color.b = color.b + colorRandom.b * draw01();
    state->color.a = color.a + colorRandom.a * draw01();
    state->phase = draw01();
    state->alive = true;
    state->age = 0;
    state->lifetime = life + lifeRandom * draw01();
    state->pos.x = pos.x + area.x * draw01();
    state->pos.y = pos.y + area.y * draw01();
    state->scale.x = scale.x + scaleRandom.x * std::pow(draw01(), scaleBias.x);
    state->scale.y = scale.y + scaleRandom.y * std::pow(draw01(), scaleBias.y);
    if (ratio != 0) state->scale.y = state->scale.x / ratio;
    state->velocity.x = velocity.x + velocityRandom.x * draw01();
    state->velocity.y = velocity.y + velocityRandom.y * draw01();
}

void Particle2d::rebuild() {
    const int wanted = number > 0 ? number : 0;
    Particle2dState* fresh = new (std::nothrow) Particle2dState[static_cast<size_t>(wanted)];
    if (fresh == nullptr) {
        console()->write("Particle2d error: no memory for " + String(number) + " particles");
        number = poolSize;
        return;
    }
    pool.reset(fresh);
    poolSize = wanted;
    for (int i = 0; i < poolSize; ++i) remake(&pool[i]);
}

void Particle2d::step() {
    const float dt = engineTime.timeScale;
    for (int i = 0; i < poolSize; ++i) {
        Particle2dState& particle = pool[i];
        if (particle.age > particle.lifetime) {
            if (on)
                remake(&particle);
            else
                particle.alive = false;
            continue;
        }
        const float threshold = particle.phase * draw01();
        if (velocityJitterFreq.x > threshold) particle.velocity.x += velocityJitterAmp.x * (draw01() - 0.5f);
        if (velocityJitterFreq.y > threshold) particle.velocity.y += velocityJitterAmp.y * (draw01() - 0.5f);
        particle.age += dt;
        particle.pos.x += particle.velocity.x * dt;
        particle.pos.y += particle.velocity.y * dt;
    }
}

void Particle2d::draw() {
    if (!overlayRepeat) {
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
        glVertex3f(x + w, y + h, 0);
        glTexCoord2f(0, 1);
        glVertex3f(x, y + h, 0);
    }
    glEnd();
}

bool Particle2d::load(String path) {
    const int made = loadTextureOrSay(path);
    if (made == -1) return false;
    spriteTexture = made;
    return true;
}
