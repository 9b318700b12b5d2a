/*
 * Simulates a 3D particle system on the CPU and draws it with fixed-function OpenGL. draw() is the
 * way in: it brings the pool to the wanted size or advances it by one time step, then sets the GL
 * state and picks a drawing path by type. Both resize() and step() give birth through remake(),
 * which reads the system's settings at that moment, so a changed life, velocity or scale reaches a
 * particle only at its next birth.
 */
#include "particle.hpp"

#include "gl.hpp"

#include <cmath>

#include "ShapeState.hpp"
#include "camera.hpp"
#include "currentScene.hpp"
#include "framePass.hpp"
#include "hardware.hpp"
#include "particleShared.hpp"
#include "shader.hpp"
#include "textureUnits.hpp"
#include "timeingMac.hpp"

namespace {

constexpr double degrees = 3.14159265358979323846 / 180;

void setColor(const Color& c) { glColor4f(c.r, c.g, c.b, c.a); }

// Lighting, blending and texturing off on every unit the systems' drawing
// could meet, no GPU program, depth test on.
void particleState() {
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    unitOff(0, true, true);
    unitOff(1, false, true);
    unitOff(2, true, true);
    for (int unit = 3; unit <= 8; ++unit) unitOff(unit, false, true);
    shader.reset();
}

}  // namespace

Particle::~Particle() {
    if (lineBufferMade) glDeleteBuffersARB(1, &lineBuffer);
    releaseSprite(&spriteTexture);
}

void Particle::remake(ParticleState* state) {
    state->alive = true;
    state->age = 0;
    state->lifetime = life + lifeRandom * randomUnit();
    state->phase = randomUnit();
    state->color.r = color.r + colorRandom.r * randomUnit();
    state->color.g = color.g + colorRandom.g * randomUnit();
    state->color.b = color.b + colorRandom.b * randomUnit();
    state->color.a = color.a + colorRandom.a * randomUnit();
    // Centred on pos: with pos.x 0 and area.x 10, draws from 0 up to 1 give -5 up to 5.
    state->pos.x = pos.x + area.x * randomUnit() - area.x / 2;
    state->pos.y = pos.y + area.y * randomUnit() - area.y / 2;
    state->pos.z = pos.z + area.z * randomUnit() - area.z / 2;
    state->velocity.x = velocity.x + velocityRandom.x * randomUnit();
    state->velocity.y = velocity.y + velocityRandom.y * randomUnit();
    state->velocity.z = velocity.z + velocityRandom.z * randomUnit();
    // A bias of 0 turns the power into 1 and adds the whole scaleRandom; with a bias of 2 a draw
    // of 0.5 adds a quarter of it.
    state->scale.x = scale.x + scaleRandom.x * std::pow(randomUnit(), scaleBias.x);
    state->scale.y = scale.y + scaleRandom.y * std::pow(randomUnit(), scaleBias.y);
    state->scale.z = scale.z + scaleRandom.z * std::pow(randomUnit(), scaleBias.z);
    if (ratio != 0) state->scale.y = state->scale.x / ratio;
}

void Particle::resize(int wanted, int held) {
    // Putting number back to the held count lets the next draw() step again instead of repeating
    // the refused request and its console line.
    if (!withinDrawLimit("Particle", wanted, particleVertices, "particles")) {
        number = static_cast<float>(held);
        return;
    }
    // Storage only grows: going from 200 particles to 50 keeps room for 200, and going back
    // allocates nothing.
    if (wanted > capacity) {
        std::unique_ptr<ParticleState[]> fresh(newPool<ParticleState>(wanted, "Particle"));
        // Both arrays are obtained before either member changes, so a failure of one leaves pool,
        // lineVertices and capacity matching.
        std::unique_ptr<FloatVector3d[]> vertices;
        if (fresh) {
            vertices.reset(new (std::nothrow) FloatVector3d[2 * static_cast<size_t>(wanted)]);
            if (!vertices) reportNoMemory("Particle", wanted, "particles");
        }
        if (!vertices) {
            number = static_cast<float>(held);
            return;
        }
        for (int i = 0; i < held; ++i) fresh[i] = pool[i];
        pool = std::move(fresh);
        lineVertices = std::move(vertices);
        capacity = wanted;
    }
    // Storage kept from a larger pool holds particles that were not moved
    // meanwhile: those are born again like new ones.
    for (int i = held; i < wanted; ++i) {
        pool[i] = ParticleState();
        remake(&pool[i]);
    }
    poolSize = wanted;
}

void Particle::step(int count) {
    const float dt = engineTime.timeScale;
    for (int i = 0; i < count; ++i) {
        ParticleState& particle = pool[i];
        if (renewIfExpired(*this, particle)) continue;
        particle.age += dt;
        // One draw decides which axes are kicked and by how much.
        const float r = randomUnit();
        // With phase 0.5 and r 0.8 the threshold is 0.4 and the kick 0.3, so a frequency of 0.5
        // lets it through and 0.3 does not. The threshold is never below 0, so a frequency of 0
        // never kicks.
        const float threshold = particle.phase * r;
        const float kick = r - 0.5f;
        if (velocityJitterFreq.x > threshold) particle.velocity.x += velocityJitterAmp.x * kick;
        if (velocityJitterFreq.y > threshold) particle.velocity.y += velocityJitterAmp.y * kick;
        if (velocityJitterFreq.z > threshold) particle.velocity.z += velocityJitterAmp.z * kick;
        particle.pos += particle.velocity * dt;
    }
}

void Particle::draw() {
    // A second eye or a mirror draws the level again: the systems move once a
    // frame, in the frame's own pass.
    if (!sceneRepeat && !mirrorPass) {
        // The negated test also catches NaN, for which the comparison is false.
        if (!(number >= 0)) number = 0;
        const int wanted = wholeSteps(number);
        if (wanted != poolSize)
            resize(wanted, poolSize);
        else
            step(poolSize);
    }

    particleState();
    setColor(color);
    if (type == "lines")
        drawLines(poolSize);
    else if (type == "sprite" && spriteTexture != -1)
        drawSprites(poolSize);
    else
        drawPoints(poolSize);
}

void Particle::drawLines(int count) {
    glLineWidth(thickness);
    if (!hardware.vbo) {
        glBegin(GL_LINES);
        for (int i = 0; i < count; ++i) {
            const ParticleState& particle = pool[i];
            if (!particle.alive) continue;
            const FloatVector3d end = particle.pos + particle.scale;
            glVertex3f(particle.pos.x, particle.pos.y, particle.pos.z);
            glVertex3f(end.x, end.y, end.z);
        }
        glEnd();
        return;
    }
    for (int i = 0; i < count; ++i) {
        lineVertices[2 * i] = pool[i].pos;
        lineVertices[2 * i + 1] = pool[i].pos + pool[i].scale;
    }
    if (!lineBufferMade) {
        glGenBuffersARB(1, &lineBuffer);
        lineBufferMade = true;
    }
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, lineBuffer);
    // Uploads the whole pool afresh, since positions change with each step. The stride of 0 below
    // relies on FloatVector3d being three packed floats; the null pointer means the start of the
    // bound buffer.
    glBufferDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(count) * 2 * sizeof(FloatVector3d),
                    lineVertices.get(), GL_DYNAMIC_DRAW_ARB);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glDrawArrays(GL_LINES, 0, 2 * count);
    glDisableClientState(GL_VERTEX_ARRAY);
    // Later client-side vertex arrays must not read from this buffer.
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
}

void Particle::drawSprites(int count) {
    glEnable(GL_DEPTH_TEST);
    // Depth writes are off so that one sprite's transparent parts do not hide sprites drawn after
    // it; the depth test still hides sprites behind what was drawn before.
    glDepthMask(GL_FALSE);
    activeUnit(0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(spriteTexture));
    glEnable(GL_BLEND);
    float c = 1, s = 0;
    const Camera* camera = currentCamera();
    if (orient != "none" && !orient.empty() && camera) {
        // The pair (c, s) is the direction of the sprite's width in the x-z plane: rot.y 180 gives
        // (1, 0), the unturned quad, and rot.y 90 gives (0, 1), a width running along z.
        const double a = (180 - camera->rot.y) * degrees;
        c = static_cast<float>(std::cos(a));
        s = static_cast<float>(std::sin(a));
    }
    glBegin(GL_QUADS);
    for (int i = 0; i < count; ++i) {
        const ParticleState& particle = pool[i];
        const FloatVector3d& p = particle.pos;
        const float sx = particle.scale.x, sy = particle.scale.y;
        setColor(particle.color);
        glTexCoord2f(0, 0);
        // For a positive width and height the position is the quad's upper left corner, not its
        // centre, so the sprite turns about its left edge.
        glVertex3f(p.x, p.y, p.z);
        glTexCoord2f(1, 0);
        glVertex3f(p.x + c * sx, p.y, p.z + s * sx);
        glTexCoord2f(1, 1);
        glVertex3f(p.x + c * sx, p.y - sy, p.z + s * sx);
        glTexCoord2f(0, 1);
        glVertex3f(p.x, p.y - sy, p.z);
    }
    glEnd();
    // The mask is global GL state; left off, it would also keep a later depth clear from working.
    glDepthMask(GL_TRUE);
}

void Particle::drawPoints(int count) {
    glEnable(GL_BLEND);
    for (int i = 0; i < count; ++i) {
        const ParticleState& particle = pool[i];
        // GL takes no point size of 0 or below (it would keep the last one).
        if (!(particle.scale.x > 0)) continue;
        // GL allows no change of point size between glBegin and glEnd, so each point gets its own
        // pair.
        glPointSize(particle.scale.x);
        glBegin(GL_POINTS);
        setColor(particle.color);
        glVertex3f(particle.pos.x, particle.pos.y, particle.pos.z);
        glEnd();
    }
}

bool Particle::load(String path) { return loadSprite(path, &spriteTexture); }
