#pragma once

// The run of a benchmark program and its usual console report, keeping each
// case's time so that the program can print, once the run is over, how a case
// compares with its baseline.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "startup.hpp"

// Every benchmark program runs under the allocator settings the engine runs
// with, set before main as the engine sets them first thing.
inline const bool engineAllocatorSettings = (keepFreedMemory(), true);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With --benchmark_repetitions the median stands for the case (a repetition slowed by other
        // work on the machine moves it least); otherwise its single run does.
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0) continue;
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration && run.repetitions <= 1))
                seconds_[run.run_name.str()] = run.real_accumulated_time / double(run.iterations);
        }
    }

    // Seconds per iteration of every case that ran, by name.
    const std::map<std::string, double>& seconds() const { return seconds_; }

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
};

// Runs the benchmarks the command line selects, reported through reporter;
// false, after saying so, when the command line holds an argument it does not know.
inline bool runBenchmarks(int& argc, char** argv, RatioReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}
