// The overlay pass over 2,000 level image panels of one picture (picking, the
// depth sort and every panel's draw) beside the least its drawing could cost:
// a bare GL loop that binds the picture once and draws 2,000 textured quads
// in one glBegin. Both end with glFinish, and both draw the same picture,
// which is checked first. Needs a display (run under tools/with-xvfb); without
// one it says so and measures nothing.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DrawPanels.hpp"
#include "bmp.hpp"
#include "conf.hpp"
#include "gl.hpp"
#include "gl_window.hpp"
#include "level.hpp"
#include "mouseMac.hpp"
#include "panel.hpp"
#include "ratio.hpp"
#include "texture.hpp"

namespace {

const int panelCount = 2000;
const int width = 1024, height = 768;
Conf settings;

// A 64 x 64 picture in the temporary folder; its path.
Path picture() {
    std::vector<unsigned char> pixels(64 * 64 * 3, 200);
    Path path;
    path.setAbsolute(String(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/bench_overlay.bmp");
    bmp.save(path, imageRecord(PixelArray::borrow(pixels.data(), pixels.size()), 64, 64, 3));
    return path;
}

// Panels spread over the window at depths from -50 to 50.
void fill(Level& scene, const Path& path) {
    for (int i = 0; i < panelCount; ++i) {
        Panel* panel = new Panel;
        panel->name = "p" + std::to_string(i);
        panel->load(path, 0);
        panel->pos = FloatVector3d(static_cast<float>(i * 37 % (width - 64)),
                                   -static_cast<float>(i * 53 % (height - 64)), static_cast<float>(i % 101 - 50));
        panel->scale = FloatVector2d(64, 64);
        scene.panels.push_back(panel);
    }
}

void BM_OverlayPass(benchmark::State& state) {
    for (auto _ : state) {
        drawPanels();
        glFinish();
    }
}

void bareState() {
    windowPixelProjection(width, height);
    flatDrawingState();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(dupTex.begin()->second));
    glColor4f(1, 1, 1, 1);
}

void bareQuads() {
    glClear(GL_DEPTH_BUFFER_BIT);
    glBegin(GL_QUADS);
    for (Panel* panel : level->panels) {
        const float x = panel->pos.x, y = panel->pos.y, z = panel->pos.z;
        glTexCoord2f(0, 0);
        glVertex3f(x, y, z);
        glTexCoord2f(1, 0);
        glVertex3f(x + 64, y, z);
        glTexCoord2f(1, -1);
        glVertex3f(x + 64, y - 64, z);
        glTexCoord2f(0, -1);
        glVertex3f(x, y - 64, z);
    }
    glEnd();
    glFinish();
}

void BM_BareQuads(benchmark::State& state) {
    bareState();
    for (auto _ : state) bareQuads();
}

// The pass's picture and the bare loop's, each drawn over a cleared window.
bool sidesAgree() {
    glClear(GL_COLOR_BUFFER_BIT);
    drawPanels();
    glFinish();
    const std::vector<unsigned char> engine = windowPixels(width, height);
    glClear(GL_COLOR_BUFFER_BIT);
    bareState();
    bareQuads();
    return sameResult("2,000 panels", engine, windowPixels(width, height));
}

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    if (!openBenchWindow(width, height)) return 0;
    settings.currentWidth = settings.eyeTextureWidth = width;
    settings.currentHeight = settings.eyeTextureHeight = height;
    conf = &settings;
    Level scene;
    level = &scene;
    fill(scene, picture());
    // The pointer over a panel, with no button: a full scan and a winner.
    mouse.pos = FloatVector2d(100, -100);
    drawPanels();
    if (!sidesAgree()) return 1;

    BENCHMARK(BM_OverlayPass)->Unit(benchmark::kMicrosecond);
    BENCHMARK(BM_BareQuads)->Unit(benchmark::kMicrosecond);
    const int status = runComparison(argc, argv, "BM_OverlayPass", "BM_BareQuads", [](double ours, double least) {
        std::printf("Picking and drawing 2,000 panels takes %.2fx a bare loop of 2,000 textured quads\n", ours / least);
    });
    level = nullptr;
    return status;
}
