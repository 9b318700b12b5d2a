// The post effects over one 1024 x 768 frame of coloured quads: the frame with
// the glow, with the screen blur and with both (the shipped programs, from the
// build's tools folder), beside the same frame without post effects and beside
// a bare GL copy of the frame into a texture plus one textured quad over the
// window. The last lines print each effect's frame time over both peers.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "blur.hpp"
#include "conf.hpp"
#include "gl_window.hpp"
#include "glow.hpp"
#include "os.h"
#include "ratio.hpp"
#include "shader.hpp"
#include "texture.hpp"

namespace {

const int width = 1024, height = 768;
Conf settings;

// 400 quads of many colours over a dark ground.
void drawFrame() {
    shader.reset();
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, -height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0.05f, 0.05f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBegin(GL_QUADS);
    for (int i = 0; i < 400; ++i) {
        const float x = static_cast<float>(i * 37 % (width - 40)), y = -static_cast<float>(i * 53 % (height - 40));
        glColor3f((i % 7) / 6.0f, (i % 5) / 4.0f, (i % 3) / 2.0f);
        glVertex2f(x, y);
        glVertex2f(x + 40, y);
        glVertex2f(x + 40, y - 40);
        glVertex2f(x, y - 40);
    }
    glEnd();
}

void frame(benchmark::State& state, bool blur, bool glow) {
    settings.blurOn = blur;
    for (auto _ : state) {
        drawFrame();
        if (blur) drawBlur();
        if (glow) drawGlow();
        glFinish();
    }
}

void BM_FrameWithout(benchmark::State& state) { frame(state, false, false); }
void BM_FrameGlow(benchmark::State& state) { frame(state, false, true); }
void BM_FrameBlur(benchmark::State& state) { frame(state, true, false); }
void BM_FrameBoth(benchmark::State& state) { frame(state, true, true); }

// The frame copied into a texture on the card and drawn back with one quad.
void BM_BareCopy(benchmark::State& state) {
    const GLuint copy = static_cast<GLuint>(EmptyTexture(1024, 1024));
    for (auto _ : state) {
        drawFrame();
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, copy);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 1, -1, 0, -100, 100);
        glColor4f(1, 1, 1, 1);
        const float tx = width / 1024.0f, ty = height / 1024.0f;
        glBegin(GL_QUADS);
        glTexCoord2f(0, ty);
        glVertex2f(0, 0);
        glTexCoord2f(tx, ty);
        glVertex2f(1, 0);
        glTexCoord2f(tx, 0);
        glVertex2f(1, -1);
        glTexCoord2f(0, 0);
        glVertex2f(0, -1);
        glEnd();
        glFinish();
    }
    glDeleteTextures(1, &copy);
}

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    if (!openEngineWindow(settings, width, height)) return 0;
    useDriverProgramFlags();
    // The shipped programs, found as shaders/... from the build's tools folder
    // taken as the resource folder, wherever the benchmark is started.
    os()->resourceBase = ORRERY_BUILD_TOOLS;
    os()->resourceBaseKnown = true;
    glowInit();
    blurInit();
    if (fastblur < 0 || exposure < 0 || fullblur < 0 || simpleblend < 0) {
        std::printf("the post effects' programs did not load from %s\n", ORRERY_BUILD_TOOLS);
        return 1;
    }

    BENCHMARK(BM_FrameWithout)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_FrameGlow)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_FrameBlur)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_FrameBoth)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_BareCopy)->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    const char* names[][2] = {{"BM_FrameGlow", "glow"}, {"BM_FrameBlur", "blur"}, {"BM_FrameBoth", "glow and blur"}};
    for (const auto& name : names) {
        double ours = 0, without = 0, bare = 0;
        if (reporter.times(name[0], "BM_FrameWithout", ours, without))
            std::printf("A frame with %s takes %.2fx the frame without post effects\n", name[1], ours / without);
        if (reporter.times(name[0], "BM_BareCopy", ours, bare))
            std::printf("A frame with %s takes %.2fx the frame with a bare copy and one quad\n", name[1], ours / bare);
    }
    return 0;
}
