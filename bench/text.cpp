// Measuring and drawing a 1,000-line text with the developer font, each beside
// the least its work could cost: measuring beside a plain loop that adds up the
// glyph advances of the same bytes, drawing (print, with its state and its
// lines laid out and drawn) beside a glCallLists of the font's glyph lists over
// each line's bytes at the line's place, which draws the same picture (checked
// first). And the frame of a text panel of 100 kB of such lines
// beside one of 1 kB, once each has drawn its first frame. Needs a display (run
// under tools/with-xvfb); without one it says so and measures nothing.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Text.hpp"
#include "conf.hpp"
#include "gl.hpp"
#include "gl_window.hpp"
#include "ratio.hpp"
#include "textpanel.hpp"

namespace {

Font developer;
Conf settings;

// Lines like the console's statistics (a label, a tab, numbers), at least bytes of them.
String statisticsLines(size_t bytes) {
    String s;
    for (int i = 0; s.size() < bytes; ++i)
        s += "timer " + std::to_string(i) + ":\t[" + std::to_string(i * 37 % 1000) + "]\n";
    return s;
}

// 1,000 such lines.
const String& thousandLines() {
    static const String lines = [] {
        String s;
        for (int i = 0; i < 1000; ++i)
            s += "timer " + std::to_string(i) + ":\t[" + std::to_string(i * 37 % 1000) + "]\n";
        return s;
    }();
    return lines;
}

bool openWindow() {
    if (!std::getenv("DISPLAY")) return false;
    int argc = 1;
    char name[] = "bench_text";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayString("rgba double depth=24 stencil");
    glutInitWindowSize(settings.currentWidth, settings.currentHeight);
    glutCreateWindow("bench_text");
    conf = &settings;
    developer.file.setAbsolute(String(ORRERY_BUILD_TOOLS) + "developer.kxf");
    return developer.init();
}

void BM_MeasureText(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(developer.getSize(thousandLines()));
}

void BM_AdvanceLoop(benchmark::State& state) {
    const String& s = thousandLines();
    for (auto _ : state) {
        float pen = 0;
        for (char c : s) pen += developer.glyphs[static_cast<unsigned char>(c) & 127].advance * developer.spacing;
        benchmark::DoNotOptimize(pen);
    }
}

void BM_PrintText(benchmark::State& state) {
    for (auto _ : state) {
        developer.print(0, 0, 0, thousandLines());
        glFinish();
    }
}

// The 1,000 lines cut as print cuts them (a tab up to the next stop of four), once.
const std::vector<std::string>& thousandLinesCut() {
    static const std::vector<std::string> lines = fontTextLines(thousandLines());
    return lines;
}

// Each line's bytes through the font's glyph lists at the place print gives the line, in the state
// print draws in (set by the font's startPrinting).
void callLists() {
    glPushMatrix();
    float offset = 0;
    for (const std::string& line : thousandLinesCut()) {
        glLoadIdentity();
        glTranslatef(0, std::trunc(-offset), 0);
        glCallLists(static_cast<GLsizei>(line.size()), GL_UNSIGNED_BYTE, line.data());
        offset += developer.lineHeight();
    }
    glPopMatrix();
    glFinish();
}

void BM_CallLists(benchmark::State& state) {
    developer.startPrinting();
    for (auto _ : state) callLists();
    developer.endPrinting();
}

// What print draws of the 1,000 lines and what the lists draw, each over a cleared window.
bool sidesAgree() {
    glClear(GL_COLOR_BUFFER_BIT);
    developer.print(0, 0, 0, thousandLines());
    glFinish();
    const std::vector<unsigned char> printed = windowPixels(settings.currentWidth, settings.currentHeight);
    glClear(GL_COLOR_BUFFER_BIT);
    developer.startPrinting();
    callLists();
    developer.endPrinting();
    return sameResult("1,000 lines", printed, windowPixels(settings.currentWidth, settings.currentHeight));
}

// The frame of a text panel of the developer font holding state.range(0) bytes of lines, at its
// natural size in the window's top-left corner, after its first frame.
void BM_TextPanelFrame(benchmark::State& state) {
    static const int font = text.addFont(developer.file);
    TextPanel panel;
    panel.fontIndex = font;
    panel.setText(statisticsLines(static_cast<size_t>(state.range(0))));
    panel.pos = FloatVector3d(10, -10, 0);
    panel.draw();
    glFinish();
    for (auto _ : state) {
        panel.draw();
        glFinish();
    }
}

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    if (!openWindow()) {
        std::printf("text: no display or no developer font, nothing measured\n");
        return 0;
    }
    if (!sidesAgree()) return 1;
    BENCHMARK(BM_MeasureText)->Unit(benchmark::kMicrosecond);
    BENCHMARK(BM_AdvanceLoop)->Unit(benchmark::kMicrosecond);
    BENCHMARK(BM_PrintText)->Unit(benchmark::kMicrosecond);
    BENCHMARK(BM_CallLists)->Unit(benchmark::kMicrosecond);
    BENCHMARK(BM_TextPanelFrame)->Arg(1024)->Arg(100 * 1024)->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    double ours = 0, least = 0;
    if (reporter.times("BM_MeasureText", "BM_AdvanceLoop", ours, least))
        std::printf("Measuring 1,000 lines takes %.2fx a plain loop over their advances\n", ours / least);
    if (reporter.times("BM_PrintText", "BM_CallLists", ours, least))
        std::printf("Drawing 1,000 lines takes %.2fx a glCallLists of each line's bytes\n", ours / least);
    if (reporter.times("BM_TextPanelFrame/102400", "BM_TextPanelFrame/1024", ours, least))
        std::printf("A 100 kB text panel's frame takes %.2fx a 1 kB one's (%.1f us beside %.1f us)\n", ours / least,
                    ours * 1e6, least * 1e6);
    developer.clean();
    return 0;
}
