#include "largeBlocks.hpp"

#include <sys/mman.h>

#include <cstdint>

namespace {

constexpr uintptr_t hugePageBytes = uintptr_t(2) << 20;
constexpr uintptr_t smallPageBytes = uintptr_t(4) << 10;
// Below this the page faults cost less than the calls that spare them.
constexpr size_t largeBytes = size_t(256) << 10;

#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14; older kernels refuse it
#endif

// The whole pages of the given size inside the block, as madvise takes them.
void adviseWholePages(uintptr_t begin, size_t bytes, uintptr_t pageBytes, int advice) {
    const uintptr_t first = (begin + pageBytes - 1) & ~(pageBytes - 1);
    const uintptr_t last = (begin + bytes) & ~(pageBytes - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, advice);
}

}  // namespace

void prepareLargeBlock(void* start, size_t bytes) {
    const uintptr_t begin = reinterpret_cast<uintptr_t>(start);
    if (bytes < largeBytes || begin > UINTPTR_MAX - bytes) return;
    adviseWholePages(begin, bytes, hugePageBytes, MADV_HUGEPAGE);
    // The block's partial first and last pages may hold other data: the fill faults them.
    adviseWholePages(begin, bytes, smallPageBytes, MADV_POPULATE_WRITE);
}
