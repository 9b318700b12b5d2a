// One frame of a 3D particle system of 10,000 lines (its time step and its
// drawing) through the immediate path and through the vertex-buffer path,
// beside the least its drawing could cost: a bare GL program that draws
// the same 10,000 lines from one vertex buffer filled once. Each ends with
// glFinish; each path's picture is checked to be the bare one's first.
// Needs a display (run under tools/with-xvfb); without one it says so and
// measures nothing.
#include <cstdio>
#include <vector>

#include "gl.hpp"
#include "gl_window.hpp"
#include "hardware.hpp"
#include "level.hpp"
#include "particle.hpp"
#include "ratio.hpp"

namespace {

const int lineCount = 10000;
const int width = 800, height = 600;

void lookAtTheRain() {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60, double(width) / height, 0.1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 2, 12, 0, 0, 0, 0, 1, 0);
}

// Rain of 10,000 lines that live far longer than the run and stay in view
// (still moved every frame, by a velocity of 0).
Particle* theRain = nullptr;

void engineFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    theRain->draw();
    glFinish();
}

void frameOf(benchmark::State& state, bool vertexBuffer) {
    hardware.vbo = vertexBuffer;
    lookAtTheRain();
    for (auto _ : state) engineFrame();
}

void BM_ParticleLinesImmediate(benchmark::State& state) { frameOf(state, false); }
void BM_ParticleLinesVertexBuffer(benchmark::State& state) { frameOf(state, true); }

// A vertex buffer of the rain's lines as they stand (the particles do not move), with the state
// and colour the rain draws them in, bound until the object goes.
struct BareLines {
    GLuint buffer = 0;
    BareLines() {
        lookAtTheRain();
        std::vector<float> vertices;
        vertices.reserve(lineCount * 6);
        for (int i = 0; i < theRain->poolSize; ++i) {
            const ParticleState& particle = theRain->pool[i];
            const FloatVector3d end = particle.pos + particle.scale;
            vertices.insert(vertices.end(), {particle.pos.x, particle.pos.y, particle.pos.z, end.x, end.y, end.z});
        }
        glGenBuffersARB(1, &buffer);
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffer);
        glBufferDataARB(GL_ARRAY_BUFFER_ARB, GLsizeiptrARB(vertices.size() * sizeof(float)), vertices.data(),
                        GL_STATIC_DRAW_ARB);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glLineWidth(theRain->thickness);
        glColor4f(theRain->color.r, theRain->color.g, theRain->color.b, theRain->color.a);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, nullptr);
    }
    ~BareLines() {
        glDisableClientState(GL_VERTEX_ARRAY);
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
        glDeleteBuffersARB(1, &buffer);
    }
    void frame() const {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_LINES, 0, 2 * theRain->poolSize);
        glFinish();
    }
};

void BM_BareVertexBufferLines(benchmark::State& state) {
    const BareLines bare;
    for (auto _ : state) bare.frame();
}

// Each path's frame draws the picture of the bare one.
bool sidesAgree() {
    std::vector<unsigned char> bare;
    {
        const BareLines lines;
        lines.frame();
        bare = windowPixels(width, height);
    }
    for (bool vertexBuffer : {false, true}) {
        hardware.vbo = vertexBuffer;
        lookAtTheRain();
        engineFrame();
        if (!sameResult(vertexBuffer ? "the vertex-buffer path" : "the immediate path", windowPixels(width, height),
                        bare))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    if (!openBenchWindow(width, height)) return 0;
    Level scene;
    level = &scene;
    Particle rain;
    rain.number = lineCount;
    rain.life = 1e9f;
    rain.velocity = rain.velocityRandom = FloatVector3d(0, 0, 0);
    rain.draw();  // the pool is born outside the measured frames
    theRain = &rain;
    if (!sidesAgree()) return 1;

    BENCHMARK(BM_ParticleLinesImmediate)->Unit(benchmark::kMicrosecond);
    BENCHMARK(BM_ParticleLinesVertexBuffer)->Unit(benchmark::kMicrosecond);
    BENCHMARK(BM_BareVertexBufferLines)->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    // Each of the engine's paths, and how the printed line names it.
    const char* const paths[][2] = {{"BM_ParticleLinesImmediate", "in immediate mode"},
                                    {"BM_ParticleLinesVertexBuffer", "through a vertex buffer"}};
    for (const auto& path : paths) {
        double ours = 0, least = 0;
        if (reporter.times(path[0], "BM_BareVertexBufferLines", ours, least))
            std::printf("A frame of 10,000 particle lines %s takes %.2fx a bare vertex-buffer draw of 10,000 lines\n",
                        path[1], ours / least);
    }
    level = nullptr;
    return 0;
}
