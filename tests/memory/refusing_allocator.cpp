#include "refusing_allocator.hpp"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> limit{SIZE_MAX};
std::atomic<size_t> refusals{0};
// The allocations before the one refused; -1 while none is to be.
std::atomic<long> countdown{-1};

// Counts the allocation down; true for the one the countdown reaches.
bool reached(std::atomic<long>& left) { return left.load() >= 0 && left.fetch_sub(1) == 0; }

void* allocate(size_t bytes) noexcept {
    if (bytes >= limit.load() || reached(countdown)) {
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

RefuseAllocations::RefuseAllocations(Countdown oneAllocation) {
    refusals = 0;
    countdown = oneAllocation.allocations;
}

RefuseAllocations::~RefuseAllocations() {
    limit = SIZE_MAX;
    countdown = -1;
}

size_t RefuseAllocations::refused() { return refusals.load(); }

namespace {

std::atomic<long> luaCountdown{-1};
std::atomic<bool> refusedLua{false};

// Lua's allocator on malloc, as the library's own: it frees on a size of 0.
void* refusingLuaAlloc(void*, void* block, size_t oldSize, size_t newSize) {
    if (newSize == 0) {
        std::free(block);
        return nullptr;
    }
    if (newSize > oldSize && reached(luaCountdown)) {
        refusedLua = true;
        return nullptr;
    }
    return std::realloc(block, newSize);
}

}  // namespace

RefuseOneLuaAllocation::RefuseOneLuaAllocation(lua_State* state, long allocations) : state(state) {
    saved = lua_getallocf(state, &savedData);
    refusedLua = false;
    luaCountdown = allocations;
    lua_setallocf(state, refusingLuaAlloc, nullptr);
}

RefuseOneLuaAllocation::~RefuseOneLuaAllocation() {
    luaCountdown = -1;
    lua_setallocf(state, saved, savedData);
}

bool RefuseOneLuaAllocation::refused() { return refusedLua.load(); }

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
