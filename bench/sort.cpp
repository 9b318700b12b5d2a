// Sort::sort beside std::stable_sort of the same (index, value) pairs, on random,
// sorted and reversed input of 1,000 and 100,000 items. Both return the indices
// in a fresh Array<int>. A table of time ratios follows the usual output.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "sort.hpp"

namespace {

Array<SortItem> makeItems(const std::string& shape, int n) {
    Array<SortItem> items(static_cast<size_t>(n));
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> uniform(0.0f, 1000.0f);
    for (int i = 0; i < n; ++i) {
        float value = uniform(rng);
        if (shape == "sorted") value = static_cast<float>(i);
        if (shape == "reversed") value = static_cast<float>(n - i);
        items[i] = SortItem{static_cast<float>(i), value};
    }
    return items;
}

void engineSort(benchmark::State& state, const Array<SortItem>& items) {
    for (auto _ : state) {
        Array<int> order = sort.sort(items, true);
        benchmark::DoNotOptimize(order.data());
    }
}

void stableSort(benchmark::State& state, const Array<SortItem>& items) {
    for (auto _ : state) {
        std::vector<SortItem> work(items.begin(), items.end());
        std::stable_sort(work.begin(), work.end(),
                         [](const SortItem& a, const SortItem& b) { return a.value < b.value; });
        Array<int> order;
        order.reserve(work.size());
        for (const SortItem& item : work) order.push_back(static_cast<int>(item.index));
        benchmark::DoNotOptimize(order.data());
    }
}

// Prints as usual, then Sort::sort's time over std::stable_sort's per case.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With --benchmark_repetitions the mean stands for the case.
        for (const Run& run : runs) {
            const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            if (run.run_type != Run::RT_Iteration && !mean) continue;
            const std::string name = run.run_name.str();
            const size_t slash = name.find('/');
            times_[name.substr(slash + 1)][name.substr(0, slash)] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-20s %14s %14s %10s\n", "case", "Sort::sort", "stable_sort", "ratio");
        for (const auto& entry : times_) {
            const auto& t = entry.second;
            if (!t.count("Sort::sort") || !t.count("stable_sort")) continue;
            std::printf("%-20s %14.0f %14.0f %9.2fx\n", entry.first.c_str(), t.at("Sort::sort"),
                        t.at("stable_sort"), t.at("Sort::sort") / t.at("stable_sort"));
        }
        std::printf("(ns per call; ratio above 1 means Sort::sort is slower)\n");
    }

private:
    std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
    static std::vector<Array<SortItem>> inputs;
    inputs.reserve(6);
    for (const char* shape : {"random", "sorted", "reversed"}) {
        for (int n : {1000, 100000}) {
            inputs.push_back(makeItems(shape, n));
            const Array<SortItem>& items = inputs.back();
            const std::string suffix = std::string("/") + shape + "/" + std::to_string(n);
            benchmark::RegisterBenchmark(("Sort::sort" + suffix).c_str(), engineSort, items);
            benchmark::RegisterBenchmark(("stable_sort" + suffix).c_str(), stableSort, items);
        }
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
