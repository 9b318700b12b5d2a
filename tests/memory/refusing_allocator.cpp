#include "refusing_allocator.hpp"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> limit{SIZE_MAX};
std::atomic<size_t> refusals{0};

void* allocate(size_t bytes) noexcept {
    if (bytes >= limit.load()) {
        refusals++;
        return nullptr;
    }
    return std::malloc(bytes > 0 ? bytes : 1);
}

void* allocateOrThrow(size_t bytes) {
    void* block = allocate(bytes);
    if (!block) throw std::bad_alloc();
    return block;
}

}  // namespace

RefuseAllocations::RefuseAllocations(size_t fromBytes) {
    refusals = 0;
    limit = fromBytes;
}

RefuseAllocations::~RefuseAllocations() { limit = SIZE_MAX; }

size_t RefuseAllocations::refused() { return refusals.load(); }

// Every plain form, so that what one form allocates any form frees. The
// aligned forms stay the runtime's, which pairs them among themselves.
void* operator new(size_t bytes) { return allocateOrThrow(bytes); }
void* operator new[](size_t bytes) { return allocateOrThrow(bytes); }
void* operator new(size_t bytes, const std::nothrow_t&) noexcept { return allocate(bytes); }
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept { return allocate(bytes); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
