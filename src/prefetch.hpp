#pragma once

// Sweeps over thousands of elements read each one's data from memory of its
// own, which is seldom cached: asking for an element a few places ahead
// while the current one is worked on hides most of the wait.

#include <cstddef>

// The first `bytes` of what list[i + ahead] points at, asked for now; nothing
// past the end of the list.
template <class List>
inline void prefetchAhead(const List& list, size_t i, size_t ahead, size_t bytes) {
    if (i + ahead >= list.size()) return;
    const char* at = reinterpret_cast<const char*>(list[i + ahead]);
    for (size_t line = 0; line < bytes; line += 64) __builtin_prefetch(at + line);
}

// The same for what `find` gives for list[i + ahead] (a pointer it holds):
// the element itself was asked for earlier, by a prefetchAhead further ahead.
template <class List, class Find>
inline void prefetchThrough(const List& list, size_t i, size_t ahead, Find find, size_t bytes) {
    if (i + ahead >= list.size()) return;
    const char* at = reinterpret_cast<const char*>(find(list[i + ahead]));
    if (!at) return;
    for (size_t line = 0; line < bytes; line += 64) __builtin_prefetch(at + line);
}
