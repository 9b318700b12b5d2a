// What the GPU-program manager adds to the per-object work of a frame: 10,000
// objects each binding a fragment and a vertex program, setting two local
// parameters and unbinding, through the manager and as the bare GL calls the
// manager makes. The last line prints the manager's time over the bare time.
#include "shader.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "gl_window.hpp"
#include "hardware.hpp"
#include "ratio.hpp"

namespace {

const int objectCount = 10000;
const char* fragmentText = "!!ARBfp1.0\nPARAM c = program.local[0];\nMOV result.color, c;\nEND\n";
const char* vertexText = "!!ARBvp1.0\nPARAM m = program.local[0];\nMOV result.position, vertex.position;\nEND\n";

int fragmentIndex = -1, vertexIndex = -1;

void BM_ManagerFrame(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < objectCount; ++i) {
            shader.set(fragmentIndex);
            shader.set(vertexIndex);
            shader.localParameterVertex(0, FloatVector4d(1, 0, 0, static_cast<float>(i)));
            shader.localParameterFragment(0, 0.5f);
            shader.reset();
        }
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * objectCount);
}
BENCHMARK(BM_ManagerFrame)->Unit(benchmark::kMillisecond);

void BM_BareGlFrame(benchmark::State& state) {
    GLuint fragment = shader.programs[fragmentIndex].arbProgram;
    GLuint vertex = shader.programs[vertexIndex].arbProgram;
    for (auto _ : state) {
        for (int i = 0; i < objectCount; ++i) {
            glEnable(GL_FRAGMENT_PROGRAM_ARB);
            glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, fragment);
            glEnable(GL_VERTEX_PROGRAM_ARB);
            glBindProgramARB(GL_VERTEX_PROGRAM_ARB, vertex);
            glProgramLocalParameter4fARB(GL_VERTEX_PROGRAM_ARB, 0, 1, 0, 0, static_cast<float>(i));
            glProgramLocalParameter4fARB(GL_FRAGMENT_PROGRAM_ARB, 0, 0.5f, 0.5f, 0.5f, 0.5f);
            glUseProgramObjectARB(0);
            glDisable(GL_FRAGMENT_PROGRAM_ARB);
            glDisable(GL_VERTEX_PROGRAM_ARB);
        }
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * objectCount);
}
BENCHMARK(BM_BareGlFrame)->Unit(benchmark::kMillisecond);

}  // namespace

// The two programs as files of a scratch resource folder, loaded the way the renderer loads its own.
bool loadPrograms() {
    char folder[] = "/tmp/orrery-bench-shader-XXXXXX";
    if (!mkdtemp(folder)) return false;
    setenv("ORRERY_RESOURCES", folder, 1);
    const std::string base = std::string(folder) + "/";
    std::ofstream(base + "bench.fp") << fragmentText;
    std::ofstream(base + "bench.vp") << vertexText;
    hardware.fragmentProgram = hardware.vertexProgram = hardware.shaderObjects = true;
    fragmentIndex = shader.addFragmentFile(Path("bench.fp"), "");
    vertexIndex = shader.addVertexFile(Path("bench.vp"), "");
    std::filesystem::remove_all(folder);
    return fragmentIndex >= 0 && vertexIndex >= 0 && hardware.fragmentProgram && hardware.vertexProgram;
}

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    if (!openBenchWindow(64, 64)) return 0;
    if (!loadPrograms()) {
        std::printf("the programs did not load\n");
        return 1;
    }
    return runComparison(argc, argv, "BM_ManagerFrame", "BM_BareGlFrame", [](double manager, double bare) {
        std::printf("program manager frame vs bare GL calls: %.2fx the time (manager time / bare time)\n",
                    manager / bare);
    });
}
