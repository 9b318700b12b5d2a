// The sample game as the engine runs it (this build's orrery binary on a copy of game/, whose
// main.lua becomes sample-main.lua and bench/sample_game.lua the main.lua), without a frame
// limit: its frame time, its frame time with 10,000 extra one-triangle meshes in its level, and
// 10,000 level.delete of those meshes in one frame, beside adding them. The script times the
// frames by the engine's frame clock (their CPU time is printed beside) and the adds and deletes
// in CPU time; one engine run gives the four figures. ORRERY_BENCH_ENGINE names another engine binary to run instead
// (an earlier build, to compare with). Needs a display (run under tools/with-xvfb without one).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "ratio.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The engine's run: each figure by name, empty when it could not run.
const std::map<std::string, double>& gameRun() {
    static const std::map<std::string, double> figures = [] {
        std::map<std::string, double> read;
        if (!std::getenv("DISPLAY")) {
            std::printf("no display: run under tools/with-xvfb\n");
            return read;
        }
        char pattern[] = "/tmp/bench_sample_game.XXXXXX";
        if (!mkdtemp(pattern)) return read;
        const fs::path work(pattern), resources = work / "res";
        fs::create_directories(work / "home");
        fs::create_directories(resources);
        for (const fs::directory_entry& entry : fs::directory_iterator(ORRERY_SAMPLE_GAME)) {
            const bool gameMain = entry.path().filename() == "main.lua";
            fs::copy(entry.path(), resources / (gameMain ? "sample-main.lua" : entry.path().filename()),
                     fs::copy_options::recursive);
        }
        fs::copy(ORRERY_WALL_CLOCK_SCRIPT, resources / "wallclock.lua");
        std::ofstream script(resources / "main.lua");
        script << (shortRun ? "benchShortRun = true\n" : "") << std::ifstream(ORRERY_BENCH_SCRIPT).rdbuf();
        script.close();

        setenv("HOME", (work / "home").c_str(), 1);
        setenv("ORRERY_RESOURCES", resources.c_str(), 1);
        setenv("ORRERY_ALERTS", "stderr", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        // The engine's own output stays out of the report.
        const char* other = std::getenv("ORRERY_BENCH_ENGINE");
        const std::string command = "cd '" + resources.string() + "' && exec timeout -k 5 900 '" +
                                    std::string(other ? other : ORRERY_BINARY) + "' >engine-output.txt 2>&1";
        char shell[] = "/bin/sh", dashC[] = "-c";
        char* argv[] = {shell, dashC, const_cast<char*>(command.c_str()), nullptr};
        pid_t child = 0;
        int status = 0;
        if (posix_spawn(&child, shell, nullptr, nullptr, argv, environ) == 0) waitpid(child, &status, 0);

        std::ifstream result(resources / "bench-result.txt");
        std::string name;
        double value = 0;
        while (result >> name >> value) read[name] = value;
        if (read.empty())
            std::printf("the engine left no result: see %s/engine-output.txt\n", resources.c_str());
        else
            fs::remove_all(work);
        return read;
    }();
    return figures;
}

// One figure of the run as the time of one iteration.
void report(benchmark::State& state, const char* figure) {
    auto found = gameRun().find(figure);
    for (auto _ : state) {
        if (found == gameRun().end()) {
            state.SkipWithError("the sample game did not run");
            break;
        }
        state.SetIterationTime(found->second);
    }
}

void BM_SampleGameFrame(benchmark::State& state) { report(state, "plainFrameSeconds"); }
void BM_SampleGameFrameWithExtraMeshes(benchmark::State& state) { report(state, "extraFrameSeconds"); }
void BM_SampleGameAddExtraMeshes(benchmark::State& state) { report(state, "addSeconds"); }
void BM_SampleGameDeleteExtraMeshes(benchmark::State& state) { report(state, "deleteSeconds"); }

BENCHMARK(BM_SampleGameFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleGameFrameWithExtraMeshes)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleGameAddExtraMeshes)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleGameDeleteExtraMeshes)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    const std::map<std::string, double>& run = gameRun();
    auto at = [&](const char* name) {
        auto found = run.find(name);
        return found == run.end() ? 0.0 : found->second;
    };
    if (at("plainFrameSeconds") > 0 && at("extraFrameSeconds") > 0)
        std::printf(
            "Sample game: %.2f ms a frame (%.1f fps, %.2f ms of CPU); with %.0f extra one-triangle meshes "
            "%.2f ms (%.1f fps, %.2f ms of CPU); adding them %.1f ms, deleting them %.1f ms of CPU\n",
            at("plainFrameSeconds") * 1e3, 1 / at("plainFrameSeconds"), at("plainFrameCpuSeconds") * 1e3,
            at("extraMeshes"), at("extraFrameSeconds") * 1e3, 1 / at("extraFrameSeconds"),
            at("extraFrameCpuSeconds") * 1e3, at("addSeconds") * 1e3, at("deleteSeconds") * 1e3);
    return 0;
}
