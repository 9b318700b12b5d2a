#pragma once

// The memory tests' allocator: operator new and delete of this binary, on top
// of malloc, with a limit above which new refuses as when memory has run out
// (std::bad_alloc, or null from the nothrow forms). No limit unless a test
// sets one.

#include <cstddef>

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
