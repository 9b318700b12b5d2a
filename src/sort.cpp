#include "sort.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

Sort sort;
SortComparator tc2 = nullptr;

namespace {

// Index fields are floats from callers; truncate toward zero without the
// undefined cast of a NaN or out-of-range value.
int indexOf(const SortItem& item) {
    const float f = item.index;
    if (f != f) return 0;
    if (f >= 2147483648.0f) return INT_MAX;
    if (f < -2147483648.0f) return INT_MIN;
    return static_cast<int>(f);
}

// The value order: the usual one for numbers, with NaN after every number and
// equal to NaN, so that every comparison has an answer and partitioning ends.
inline bool notAbove(float a, float x) { return x != x || a <= x; }
inline bool above(float a, float x) { return !notAbove(a, x); }

Array<int> indicesOf(const SortItem* items, int n, bool forward) {
    Array<int> result;
    result.reserve(static_cast<size_t>(n));
    if (forward) {
        for (int i = 0; i < n; ++i) result.push_back(indexOf(items[i]));
    } else {
        for (int i = n - 1; i >= 0; --i) result.push_back(indexOf(items[i]));
    }
    return result;
}

// Ranges already in order take quadratic time with a first-element pivot. For
// them the outcome of the full quicksort is known and is produced directly:
// - values never falling: every run of equal values ends up rotated left by
//   one (the pivot of a run goes to its end, the rest keep their order);
// - values strictly falling: the range simply reverses.
bool settleOrderedRange(SortItem* w, int first, int last) {
    bool rising = true;
    for (int i = first; i < last && rising; ++i) rising = notAbove(w[i].value, w[i + 1].value);
    if (rising) {
        int runStart = first;
        for (int i = first + 1; i <= last + 1; ++i) {
            if (i > last || above(w[i].value, w[runStart].value)) {
                std::rotate(w + runStart, w + runStart + 1, w + i);
                runStart = i;
            }
        }
        return true;
    }
    bool falling = true;
    for (int i = first; i < last && falling; ++i) falling = above(w[i].value, w[i + 1].value);
    if (falling) {
        std::reverse(w + first, w + last + 1);
        return true;
    }
    return false;
}

// Small ranges with all values distinct have one possible outcome whatever the
// method, so a plain insertion sort gives it faster; a tie sends the range back
// to partitioning, which alone decides the order of equal values.
constexpr int SmallRange = 16;

bool settleSmallDistinctRange(SortItem* w, int first, int last) {
    SortItem buffer[SmallRange];
    const int n = last - first + 1;
    for (int i = 0; i < n; ++i) {
        const SortItem item = w[first + i];
        int j = i;
        while (j > 0 && above(buffer[j - 1].value, item.value)) {
            buffer[j] = buffer[j - 1];
            --j;
        }
        if (j > 0 && notAbove(item.value, buffer[j - 1].value)) return false;  // a tie
        buffer[j] = item;
    }
    std::copy(buffer, buffer + n, w + first);
    return true;
}

// Partitions f..l around the pivot w[f]: items for which staysLeft holds end
// up before it, the others after it; returns the pivot's final place. The up
// scan starts past the pivot, which keeps it at f (in the value order the
// pivot is never above itself, so that changes nothing); the down scan stops
// at f at the latest. Bounded on both sides: a comparator that calls the pivot
// greater than itself cannot move a scan out of the range or the pivot out of
// place.
template <typename StaysLeft>
int partitionAroundFirst(SortItem* w, int f, int l, StaysLeft staysLeft) {
    const SortItem pivot = w[f];
    int up = f < l ? f + 1 : f;
    int down = l;
    for (;;) {
        while (staysLeft(w[up]) && up < l) ++up;
        while (!staysLeft(w[down]) && down > f) --down;
        if (up < down) {
            std::swap(w[up], w[down]);
        } else {
            break;
        }
    }
    w[f] = w[down];
    w[down] = pivot;
    return down;
}

}  // namespace

int tc1(const void* a, const void* b) { return tc2(*static_cast<const int*>(a), *static_cast<const int*>(b)); }

Array<int> Sort::sort(const Array<SortItem>& items, bool ascending) {
    Array<SortItem> work(items);
    const int n = static_cast<int>(work.size());
    if (n > 1) quicksort(work.data(), 0, n - 1);
    return indicesOf(work.data(), n, ascending);
}

void Sort::quicksort(SortItem* w, int first, int last) {
    // Recursing only into the smaller part keeps the depth below log2(n);
    // the parts are disjoint, so the order in which they are sorted changes nothing.
    while (first < last) {
        if (last - first < SmallRange && settleSmallDistinctRange(w, first, last)) return;
        if (settleOrderedRange(w, first, last)) return;
        const int p = partition(w, first, last);
        if (p - first < last - p) {
            quicksort(w, first, p - 1);
            first = p + 1;
        } else {
            quicksort(w, p + 1, last);
            last = p - 1;
        }
    }
}

int Sort::partition(SortItem* w, int f, int l) {
    const float x = w[f].value;
    return partitionAroundFirst(w, f, l, [x](const SortItem& item) { return notAbove(item.value, x); });
}

Array<int> Sort::sort(const Array<SortItem>& items, SortComparator compare) {
    Array<int> indices;
    indices.reserve(items.size());
    for (const SortItem& item : items) indices.push_back(indexOf(item));
    tc2 = compare;
    if (!indices.empty()) std::qsort(indices.data(), indices.size(), sizeof(int), tc1);
    return indices;
}

void Sort::quicksort(SortItem* w, int first, int last, SortComparator compare) {
    while (first < last) {
        const int p = partition(w, first, last, compare);
        if (p - first < last - p) {
            quicksort(w, first, p - 1, compare);
            first = p + 1;
        } else {
            quicksort(w, p + 1, last, compare);
            last = p - 1;
        }
    }
}

int Sort::partition(SortItem* w, int f, int l, SortComparator compare) {
    const int pivotIndex = indexOf(w[f]);
    return partitionAroundFirst(w, f, l, [&](const SortItem& item) { return compare(indexOf(item), pivotIndex) <= 0; });
}

Array<int> Sort::bubbleSort(Array<SortItem> items, SortComparator compare) {
    const int n = static_cast<int>(items.size());
    for (int i = n; i >= 1; --i) {
        for (int j = 1; j < i; ++j) {
            if (compare(indexOf(items[j - 1]), indexOf(items[j])) > 0) std::swap(items[j - 1], items[j]);
        }
    }
    return indicesOf(items.data(), n, true);
}

Array<int> Sort::bubbleSort(Array<SortItem> items, bool ascending) {
    const int n = static_cast<int>(items.size());
    for (int i = n; i >= 1; --i) {
        for (int j = 1; j < i; ++j) {
            const float left = items[j - 1].value;
            const float right = items[j].value;
            if (ascending ? left > right : right > left) std::swap(items[j - 1], items[j]);
        }
    }
    return indicesOf(items.data(), n, true);
}

void insert(Array<SortItem>* items, int position, SortComparator compare, SortItem item) {
    if (position < 0 || static_cast<size_t>(position) >= items->size()) return;
    Array<SortItem>& a = *items;
    while (position > 0 && compare(indexOf(a[position - 1]), indexOf(item)) > 0) {
        a[position] = a[position - 1];
        --position;
    }
    a[position] = item;
}

Array<int> Sort::insertionSort(Array<SortItem> items, SortComparator compare) {
    const int n = static_cast<int>(items.size());
    for (int i = 1; i < n; ++i) insert(&items, i, compare, items[i]);
    return indicesOf(items.data(), n, true);
}
