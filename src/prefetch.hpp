#pragma once

// Sweeps over thousands of elements read each one's data from memory of its
// own, which is seldom cached: asking for an element a few places ahead
// while the current one is worked on hides most of the wait.

#include <cstddef>

// The first `bytes` at `at` (none when it is null), asked for now.
inline void prefetchBytes(const void* at, size_t bytes) {
    if (!at) return;
    const char* first = static_cast<const char*>(at);
    for (size_t line = 0; line < bytes; line += 64) __builtin_prefetch(first + line);
}

// The first `bytes` of what list[i + ahead] points at; nothing past the end of the list.
template <class List>
inline void prefetchAhead(const List& list, size_t i, size_t ahead, size_t bytes) {
    if (i + ahead < list.size()) prefetchBytes(list[i + ahead], bytes);
}

// The same for what `find` gives for list[i + ahead] (a pointer it holds):
// the element itself was asked for earlier, by a prefetchAhead further ahead.
template <class List, class Find>
inline void prefetchThrough(const List& list, size_t i, size_t ahead, Find find, size_t bytes) {
    if (i + ahead < list.size()) prefetchBytes(find(list[i + ahead]), bytes);
}
