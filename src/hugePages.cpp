/*
 * Shrinks a block to the whole 2 MB pages inside it and hints the kernel about those, ignoring the
 * call's result.
 */
#include "hugePages.hpp"

#include <sys/mman.h>

#include <cstdint>

namespace {

constexpr uintptr_t hugePageBytes = uintptr_t(2) << 20;

}  // namespace

void adviseHugePages(const void* start, size_t bytes) {
    const uintptr_t begin = reinterpret_cast<uintptr_t>(start);
    // The second test keeps begin + bytes from wrapping past the top of the address space.
    if (bytes < hugePageBytes || begin > UINTPTR_MAX - bytes) return;
    // A block from 1 MB to 7 MB is advised from 2 MB to 6 MB.
    const uintptr_t first = (begin + hugePageBytes - 1) & ~(hugePageBytes - 1);
    const uintptr_t last = (begin + bytes) & ~(hugePageBytes - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
