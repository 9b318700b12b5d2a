#pragma once

// Orders (index, value) pairs and hands back the indices, so callers sort their
// own elements without moving them. Draw lists go through sort.sort(items, ascending)
// every frame; its order of equal values is part of what callers see.

#include "Containers.hpp"

struct SortItem {
    float index;  // the caller's element number, read back truncated toward zero
    float value;  // the key
};

using SortComparator = int (*)(int, int);

// The comparator of the running qsort-based sort (not re-entrant).
extern SortComparator tc2;
// qsort adapter: compares the two ints behind the pointers through tc2.
int tc1(const void* a, const void* b);

class Sort {
public:
    // Indices ordered by value, smallest first when ascending; descending is the
    // ascending result read backwards. NaN values count as larger than any number.
    Array<int> sort(const Array<SortItem>& items, bool ascending);
    // In-place quicksort over first..last (inclusive), first element as pivot.
    void quicksort(SortItem* items, int first, int last);
    // Partitions first..last around items[first]; returns the pivot's final place.
    int partition(SortItem* items, int first, int last);

    // The comparator members receive two indices and answer as qsort expects.
    Array<int> sort(const Array<SortItem>& items, SortComparator compare);
    void quicksort(SortItem* items, int first, int last, SortComparator compare);
    int partition(SortItem* items, int first, int last, SortComparator compare);
    Array<int> bubbleSort(Array<SortItem> items, SortComparator compare);
    Array<int> bubbleSort(Array<SortItem> items, bool ascending);
    Array<int> insertionSort(Array<SortItem> items, SortComparator compare);  // stable
};

// One insertion step: shifts items up from position while the comparator puts
// the item before it after the new item, then stores the new item.
void insert(Array<SortItem>* items, int position, SortComparator compare, SortItem item);

extern Sort sort;
