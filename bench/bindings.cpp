// The cost of the Lua bindings, each beside its plain-Lua baseline, with the ratios printed:
// (a) reading and writing a bound float field in a Lua loop vs a plain table field;
// (b) calling a C function that takes three numbers through getArgs and returns one result
//     vs a bare lua_CFunction doing the same.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ratio.hpp"
#include "script.hpp"

namespace {

const int loopLength = 1000;  // Lua iterations per benchmark iteration

float boundSpeed = 0;

int sumThroughGetArgs(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() != 3 || args[0].type != 1 || args[1].type != 1 || args[2].type != 1) return 0;
    Script::result(L, args[0].value.number + args[1].value.number + args[2].value.number);
    return 1;
}

int sumBare(lua_State* L) {
    lua_pushnumber(L, lua_tonumber(L, 1) + lua_tonumber(L, 2) + lua_tonumber(L, 3));
    return 1;
}

Script* benchHost() {
    static Script* host = [] {
        setenv("ORRERY_ALERTS", "stderr", 0);
        Script* s = script();
        LuaType* table = s->add("benchBound");
        s->add("speed", &boundSpeed, table);
        s->add("sumThroughGetArgs", sumThroughGetArgs);
        s->add("sumBare", sumBare);
        s->run(R"lua(
            benchPlain = {speed = 0}
            function benchFieldLoop(t, n) for i = 1, n do t.speed = t.speed + 1 end end
            function benchCallLoop(f, n) local s = 0 for i = 1, n do s = s + f(i, 2, 3) end return s end
        )lua");
        return s;
    }();
    return host;
}

// Calls loop(subject, loopLength) once per benchmark iteration.
void runLoop(benchmark::State& state, const char* loop, const char* subject) {
    lua_State* L = benchHost()->state;
    for (auto _ : state) {
        lua_getglobal(L, loop);
        lua_getglobal(L, subject);
        lua_pushnumber(L, loopLength);
        if (lua_pcall(L, 2, 0, 0) != 0) {
            state.SkipWithError(lua_tostring(L, -1));
            lua_settop(L, 0);
            break;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * loopLength);
}

void BM_BoundFloatField(benchmark::State& state) { runLoop(state, "benchFieldLoop", "benchBound"); }
void BM_PlainTableField(benchmark::State& state) { runLoop(state, "benchFieldLoop", "benchPlain"); }
void BM_CallThroughGetArgs(benchmark::State& state) { runLoop(state, "benchCallLoop", "sumThroughGetArgs"); }
void BM_CallBareFunction(benchmark::State& state) { runLoop(state, "benchCallLoop", "sumBare"); }

BENCHMARK(BM_BoundFloatField);
BENCHMARK(BM_PlainTableField);
BENCHMARK(BM_CallThroughGetArgs);
BENCHMARK(BM_CallBareFunction);

// Prints one case beside its baseline, per Lua iteration.
void printRatio(const RatioReporter& reporter, const char* what, const char* ours, const char* base) {
    double a = 0, b = 0;
    if (!reporter.times(ours, base, a, b)) return;
    double perA = a / loopLength * 1e9, perB = b / loopLength * 1e9;
    std::printf("%s: %.1f ns beside %.1f ns per Lua iteration, ratio %.2fx\n", what, perA, perB, perA / perB);
}

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    printRatio(reporter, "bound float field read+write vs plain table field", "BM_BoundFloatField",
               "BM_PlainTableField");
    printRatio(reporter, "C function through getArgs vs bare lua_CFunction", "BM_CallThroughGetArgs",
               "BM_CallBareFunction");
    return 0;
}
