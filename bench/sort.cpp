// Sort::sort beside std::stable_sort of the same (index, value) pairs, on random,
// sorted and reversed input of 1,000 and 100,000 items. Both return the indices
// in a fresh Array<int>, checked to put the values in the same order before
// anything is timed.
// A table of time ratios follows the usual output.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "ratio.hpp"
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

Array<int> engineOrder(const Array<SortItem>& items) { return sort.sort(items, true); }

Array<int> stableOrder(const Array<SortItem>& items) {
    std::vector<SortItem> work(items.begin(), items.end());
    std::stable_sort(work.begin(), work.end(), [](const SortItem& a, const SortItem& b) { return a.value < b.value; });
    Array<int> order;
    order.reserve(work.size());
    for (const SortItem& item : work) order.push_back(static_cast<int>(item.index));
    return order;
}

// The values in the order given. Sort::sort is a quicksort, whose order of equal values is its own:
// the two sides agree when they put the values in the same order.
std::vector<float> valuesIn(const Array<int>& order, const Array<SortItem>& items) {
    std::vector<float> values;
    for (int index : order) values.push_back(items[static_cast<size_t>(index)].value);
    return values;
}

void engineSort(benchmark::State& state, const Array<SortItem>& items) {
    for (auto _ : state) {
        Array<int> order = engineOrder(items);
        benchmark::DoNotOptimize(order.data());
    }
}

void stableSort(benchmark::State& state, const Array<SortItem>& items) {
    for (auto _ : state) {
        Array<int> order = stableOrder(items);
        benchmark::DoNotOptimize(order.data());
    }
}

// Sort::sort's time over std::stable_sort's per case.
void printRatios(const RatioReporter& reporter) {
    std::printf("\n%-20s %14s %14s %10s\n", "case", "Sort::sort", "stable_sort", "ratio");
    const std::string ours = "Sort::sort/";
    for (const auto& entry : reporter.seconds()) {
        if (entry.first.compare(0, ours.size(), ours) != 0) continue;
        const std::string caseName = entry.first.substr(ours.size());
        double engine = 0, stable = 0;
        if (!reporter.times(entry.first, "stable_sort/" + caseName, engine, stable)) continue;
        std::printf("%-20s %14.0f %14.0f %9.2fx\n", caseName.c_str(), engine * 1e9, stable * 1e9, engine / stable);
    }
    std::printf("(ns per call; ratio above 1 means Sort::sort is slower)\n");
}

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    static std::vector<Array<SortItem>> inputs;
    inputs.reserve(6);
    for (const char* shape : {"random", "sorted", "reversed"}) {
        for (int n : {1000, 100000}) {
            inputs.push_back(makeItems(shape, n));
            const Array<SortItem>& items = inputs.back();
            const std::string suffix = std::string("/") + shape + "/" + std::to_string(n);
            if (!sameResult(suffix.c_str(), valuesIn(engineOrder(items), items), valuesIn(stableOrder(items), items)))
                return 1;
            benchmark::RegisterBenchmark(("Sort::sort" + suffix).c_str(), engineSort, items);
            benchmark::RegisterBenchmark(("stable_sort" + suffix).c_str(), stableSort, items);
        }
    }
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    printRatios(reporter);
    return 0;
}
