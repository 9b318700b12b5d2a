// Measuring and drawing a 1,000-line text with the developer font, each beside
// the least its work could cost: measuring beside a plain loop that adds up the
// glyph advances of the same bytes, drawing (print, with its state and one list
// call a line) beside one glCallLists over all the bytes. Needs a display (run
// under tools/with-xvfb); without one it says so and measures nothing.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Text.hpp"
#include "conf.hpp"
#include "gl.hpp"
#include "ratio.hpp"

namespace {

Font developer;
Conf settings;

// 1,000 lines like the console's statistics: a label, a tab, numbers.
const String& thousandLines() {
    static const String text = [] {
        String s;
        for (int i = 0; i < 1000; ++i)
            s += "timer " + std::to_string(i) + ":\t[" + std::to_string(i * 37 % 1000) + "]\n";
        return s;
    }();
    return text;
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

void BM_CallLists(benchmark::State& state) {
    const String& s = thousandLines();
    glBindTexture(GL_TEXTURE_2D, developer.atlasTexture);
    for (auto _ : state) {
        glListBase(developer.listBase);
        glCallLists(static_cast<GLsizei>(s.size()), GL_UNSIGNED_BYTE, s.data());
        glListBase(0);
        glFinish();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!openWindow()) {
        std::printf("text: no display or no developer font, nothing measured\n");
        return 0;
    }
    BENCHMARK(BM_MeasureText)->Unit(benchmark::kMicrosecond);
    BENCHMARK(BM_AdvanceLoop)->Unit(benchmark::kMicrosecond);
    BENCHMARK(BM_PrintText)->Unit(benchmark::kMicrosecond);
    BENCHMARK(BM_CallLists)->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    double ours = 0, least = 0;
    if (reporter.times("BM_MeasureText", "BM_AdvanceLoop", ours, least))
        std::printf("Measuring 1,000 lines takes %.2fx a plain loop over their advances\n", ours / least);
    if (reporter.times("BM_PrintText", "BM_CallLists", ours, least))
        std::printf("Drawing 1,000 lines takes %.2fx one glCallLists of their bytes\n", ours / least);
    developer.clean();
    return 0;
}
