#pragma once

// The run of a benchmark program and its usual console report, keeping each
// case's time so that the program can print, once the run is over, how a case
// compares with its baseline.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "startup.hpp"

// Every benchmark program runs under the allocator settings the engine runs
// with, set before main as the engine sets them first thing.
inline const bool engineAllocatorSettings = (keepFreedMemory(), true);

// The short mode (--short, which the test run gives every benchmark program):
// each case runs one iteration, once, with the program's own checks, and a
// program may make its work smaller, so that a benchmark that stopped working
// fails the test run in seconds. Its times mean nothing.
inline bool shortRun = false;

// Takes --short off the command line, setting shortRun, and puts Google
// Benchmark's flag for one iteration of each case in its place. Called first
// thing in main, before the program sizes its work or registers its cases.
inline void readShortRun(int argc, char** argv) {
    static char oneIteration[] = "--benchmark_min_time=0";
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--short") == 0) {
            shortRun = true;
            argv[i] = oneIteration;
        }
}

// The engine's result beside its baseline's (the same pixels, vertices, bytes or sums), each worked
// out once before anything is timed: a case and its baseline compare like with like only while the
// two agree. False, after saying what differs, when they do not; the program then fails, in its
// short mode too.
template <class Result>
bool sameResult(const char* what, const Result& engine, const Result& baseline) {
    if (engine == baseline) return true;
    std::printf("%s: the engine's result and its baseline's differ\n", what);
    return false;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With --benchmark_repetitions the median stands for the case (a repetition slowed by other
        // work on the machine moves it least); otherwise its single run does.
        for (const Run& run : runs) {
            failed_ |= run.error_occurred;
            if (run.error_occurred || run.iterations <= 0) continue;
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration && run.repetitions <= 1))
                seconds_[run.run_name.str()] = run.real_accumulated_time / double(run.iterations);
        }
    }

    // Seconds per iteration of every case that ran, by name.
    const std::map<std::string, double>& seconds() const { return seconds_; }
    // A case stopped with an error (its own check failed).
    bool failed() const { return failed_; }

    // The seconds per iteration of cases a and b; false when either did not run or
    // b took no time, so that there is no ratio a / b to print.
    bool times(const std::string& a, const std::string& b, double& aSeconds, double& bSeconds) const {
        auto foundA = seconds_.find(a), foundB = seconds_.find(b);
        if (foundA == seconds_.end() || foundB == seconds_.end() || foundB->second <= 0) return false;
        aSeconds = foundA->second;
        bSeconds = foundB->second;
        return true;
    }

private:
    std::map<std::string, double> seconds_;
    bool failed_ = false;
};

// Runs the benchmarks the command line selects, reported through reporter;
// false, after saying so, when the command line holds an argument it does not
// know, and when a case stopped with an error (the console report names it).
inline bool runBenchmarks(int& argc, char** argv, RatioReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return !reporter.failed();
}

// The whole run of a program that times one case beside its baseline: the benchmarks the command line
// selects, then, when cases a and b both ran, print(aSeconds, bSeconds) with their seconds per
// iteration. The program's exit status: 1 when the run failed (see runBenchmarks), else 0.
template <class Print>
int runComparison(int& argc, char** argv, const char* a, const char* b, Print print) {
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    double aSeconds = 0, bSeconds = 0;
    if (reporter.times(a, b, aSeconds, bSeconds)) print(aSeconds, bSeconds);
    return 0;
}

// One side of a comparison: what the printed line calls it, and its case's name and function.
struct ComparedCase {
    const char* label;
    const char* name;
    void (*function)(benchmark::State&);
};

// The whole run of a program that times case a beside its baseline b in milliseconds: registers
// both, runs them as runComparison does and prints "what: a's label and time, b's, ratio a / b".
inline int runTimedComparison(int& argc, char** argv, const char* what, const ComparedCase& a, const ComparedCase& b) {
    for (const ComparedCase* side : {&a, &b})
        benchmark::RegisterBenchmark(side->name, side->function)->Unit(benchmark::kMillisecond);
    return runComparison(argc, argv, a.name, b.name, [&](double aSeconds, double bSeconds) {
        std::printf("%s: %s %.2f ms, %s %.2f ms, ratio %.2fx\n", what, a.label, aSeconds * 1e3, b.label, bSeconds * 1e3,
                    aSeconds / bSeconds);
    });
}
