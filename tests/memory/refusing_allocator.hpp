#pragma once

// The memory tests' allocator: operator new and delete of this binary, on top
// of malloc, with a limit above which new refuses as when memory has run out
// (std::bad_alloc, or null from the nothrow forms), or one allocation that
// it refuses. No limit unless a test sets one. And Lua's allocator, which can
// be told to refuse one allocation of the script host's Lua heap.

#include <cstddef>

#include <lua.hpp>

// Allocations of at least bytes are refused while the returned object lives.
class RefuseAllocations {
public:
    explicit RefuseAllocations(size_t fromBytes);
    ~RefuseAllocations();
    RefuseAllocations(const RefuseAllocations&) = delete;
    RefuseAllocations& operator=(const RefuseAllocations&) = delete;

    // How many allocations were refused meanwhile.
    static size_t refused();
};

// The allocation that the countdown reaches (0: the next one) is refused,
// and only that one, while the returned object lives.
class RefuseOneAllocation {
public:
    explicit RefuseOneAllocation(long countdown);
    ~RefuseOneAllocation();
    RefuseOneAllocation(const RefuseOneAllocation&) = delete;
    RefuseOneAllocation& operator=(const RefuseOneAllocation&) = delete;

    // Whether the countdown reached its allocation.
    static bool refused();
};

// The same for the growing allocations of a Lua state, whose allocator is
// replaced while the returned object lives; -1 refuses none.
class RefuseOneLuaAllocation {
public:
    RefuseOneLuaAllocation(lua_State* state, long countdown);
    ~RefuseOneLuaAllocation();
    RefuseOneLuaAllocation(const RefuseOneLuaAllocation&) = delete;
    RefuseOneLuaAllocation& operator=(const RefuseOneLuaAllocation&) = delete;

    static bool refused();

private:
    lua_State* state;
    lua_Alloc saved;
    void* savedData = nullptr;
};
