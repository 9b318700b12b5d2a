#include "lightmapBands.hpp"

#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

int bakeThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

void forBands(int count, int threads, const std::function<void(Band)>& work) {
    if (count <= 0) return;
    if (threads < 1) threads = 1;
    // Several bands a thread, so that one whose rows are costly (a shadow
    // falls there) does not hold the others up.
    const int size = count / (threads * 8) > 0 ? count / (threads * 8) : 1;
    std::atomic<int> next(0);
    auto bake = [&] {
        for (int first = next.fetch_add(size); first < count; first = next.fetch_add(size)) {
            Band band;
            band.first = first;
            band.end = first + size < count ? first + size : count;
            work(band);
        }
    };
    std::vector<std::thread> helpers;
    for (int k = 1; k < threads; ++k) {
        try {
            helpers.emplace_back(bake);
        } catch (const std::system_error&) {
            // No more threads to be had: the ones there take the rest.
            break;
        }
    }
    bake();
    for (std::thread& helper : helpers) helper.join();
}
