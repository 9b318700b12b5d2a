#pragma once

// The memory tests' allocator: operator new and delete of this binary, on top
// of malloc, with a limit above which new refuses as when memory has run out
// (std::bad_alloc, or null from the nothrow forms), or one allocation that
// it refuses. No refusal unless a test asks for one. And Lua's allocator, which
// can be told to refuse one allocation of the script host's Lua heap.

#include <cstddef>

#include <lua.hpp>

// Refusals of operator new while the object lives: every allocation of at
// least fromBytes, or only the one allocation that a countdown reaches (0: the
// next one).
class RefuseAllocations {
public:
    struct Countdown {
        long allocations;
    };
    explicit RefuseAllocations(size_t fromBytes);
    explicit RefuseAllocations(Countdown oneAllocation);
    ~RefuseAllocations();
    RefuseAllocations(const RefuseAllocations&) = delete;
    RefuseAllocations& operator=(const RefuseAllocations&) = delete;

    // How many allocations were refused since the object was made.
    static size_t refused();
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
