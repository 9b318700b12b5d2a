/*
 * Checks the sorting functions by the index order they return, with ties as the main concern. The
 * tests number plain floats by position, sort them and compare the indices with fixed lists, with
 * a simple reference quicksort, or with rules such as ascending order and no index lost. The sort
 * by value has its own order for ties, not a stable one, so a change of algorithm must reproduce
 * it. The later tests sort through comparators that receive indices.
 */
#include "sort.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

Array<SortItem> itemsOf(const std::vector<float>& values) {
    Array<SortItem> items;
    for (size_t i = 0; i < values.size(); ++i) items.push_back({static_cast<float>(i), values[i]});
    return items;
}

// The quicksort exactly as first written: first-element pivot, equal values to
// the left, recursion into the left part. Used as the oracle for the order of
// equal values on inputs small enough for its recursion.
void referenceQuicksort(std::vector<SortItem>& w, int first, int last) {
    while (first < last) {
        const SortItem pivot = w[first];
        const float x = pivot.value;
        int up = first, down = last;
        // The down scan needs no bound: the pivot still sits at first and is not greater than
        // itself, so the scan halts there at the latest. This relies on the values being numbers,
        // so callers pass no NaN.
        for (;;) {
            while (w[up].value <= x && up < last) ++up;
            while (w[down].value > x) --down;
            if (up < down)
                std::swap(w[up], w[down]);
            else
                break;
        }
        // down is now the last place whose value is at most x, so the pivot can settle there. For
        // {4, 4} both scans end at 1, the two items trade places and the order is 1, 0.
        w[first] = w[down];
        w[down] = pivot;
        referenceQuicksort(w, first, down - 1);
        first = down + 1;
    }
}

std::vector<int> referenceOrder(const std::vector<float>& values) {
    std::vector<SortItem> w;
    for (size_t i = 0; i < values.size(); ++i) w.push_back({static_cast<float>(i), values[i]});
    // The bounds are inclusive, so an empty input gives last = -1 and nothing is touched.
    referenceQuicksort(w, 0, static_cast<int>(w.size()) - 1);
    std::vector<int> order;
    for (const SortItem& item : w) order.push_back(static_cast<int>(item.index));
    return order;
}

std::vector<int> asVector(const Array<int>& a) { return std::vector<int>(a.begin(), a.end()); }

}  // namespace

// Among nothing but equal values, the first ends up last and the rest keep their order. Four 4s go
// from 0 1 2 3 to 3 1 2 0, then 2 1 3 0, then 1 2 3 0. Descending is the ascending list read
// backwards, ties included.
TEST(SortTest, OrderOfEqualValuesAsCallersSeeIt) {
    struct Case {
        std::vector<float> values;
        std::vector<int> ascending;
        std::vector<int> descending;
    } cases[] = {
        {{}, {}, {}},
        {{7}, {0}, {0}},
        {{3, 1, 2}, {1, 2, 0}, {0, 2, 1}},
        {{4, 4}, {1, 0}, {0, 1}},
        {{4, 4, 4, 4}, {1, 2, 3, 0}, {0, 3, 2, 1}},
        {{5, 3, 5, 1}, {3, 1, 2, 0}, {0, 2, 1, 3}},
    };
    for (const Case& c : cases) {
        const Array<SortItem> items = itemsOf(c.values);
        EXPECT_EQ(asVector(sort.sort(items, true)), c.ascending);
        EXPECT_EQ(asVector(sort.sort(items, false)), c.descending);
    }
}

TEST(SortTest, MatchesTheOriginalQuicksortOnTies) {
    // Small alphabets give many ties; sorted, reversed and plateau shapes take
    // the shortcuts, distinct small ranges the insertion sort, the rest the
    // partitioning.
    std::mt19937 rng(7);
    for (int round = 0; round < 3000; ++round) {
        const int n = static_cast<int>(rng() % 40);
        // The value range goes by round % 5 and the shape below by round % 4, so each shape meets
        // both wide and narrow ranges within 20 rounds.
        const int alphabet = round % 5 == 0 ? 1000 : 1 + static_cast<int>(rng() % 6);
        std::vector<float> values(n);
        for (float& v : values) v = static_cast<float>(rng() % alphabet);
        switch (round % 4) {
            case 1:
                std::sort(values.begin(), values.end());
                break;
            case 2:
                std::sort(values.rbegin(), values.rend());
                break;
            case 3:
                // Only the middle is sorted, leaving a stray value at either end. Without the
                // check on n, begin() + 1 would pass end() - 1 for n = 0 or 1.
                if (n > 2) std::sort(values.begin() + 1, values.end() - 1);
                break;
        }
        const std::vector<int> expected = referenceOrder(values);
        EXPECT_EQ(asVector(sort.sort(itemsOf(values), true)), expected) << "round " << round;
        std::vector<int> reversed(expected.rbegin(), expected.rend());
        EXPECT_EQ(asVector(sort.sort(itemsOf(values), false)), reversed) << "round " << round;
    }
}

TEST(SortTest, IndexFieldIsTruncatedAndItemsStayUnchanged) {
    const Array<SortItem> items{{2.9f, 1}, {-0.5f, 0}, {std::nanf(""), 2}, {1e20f, 3}};
    const Array<SortItem> before = items;
    // In order of value the index fields are -0.5, 2.9, NaN and 1e20. The first two truncate to 0
    // and 2. A plain cast of NaN or 1e20 to int is undefined in C++, so sort needs a rule of its
    // own to give 0 and the largest int.
    EXPECT_EQ(asVector(sort.sort(items, true)), (std::vector<int>{0, 2, 0, std::numeric_limits<int>::max()}));
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].value, before[i].value);
    }
}

// Large inputs in order, reversed, equal or NaN: correct, and neither the stack
// nor the time runs away (the original recursed n/2 deep and looped on a NaN pivot).
TEST(SortTest, LargeDegenerateInputs) {
    const int n = 100000;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> rising(n), falling(n), equal(n, 1.0f), nans(n, nan), pairs(n);
    for (int i = 0; i < n; ++i) {
        rising[i] = static_cast<float>(i);
        falling[i] = static_cast<float>(n - i);
        pairs[i] = static_cast<float>(i / 2);
    }
    std::vector<int> identity(n);
    for (int i = 0; i < n; ++i) identity[i] = i;
    EXPECT_EQ(asVector(sort.sort(itemsOf(rising), true)), identity);
    std::vector<int> backwards(identity.rbegin(), identity.rend());
    EXPECT_EQ(asVector(sort.sort(itemsOf(falling), true)), backwards);
    EXPECT_EQ(asVector(sort.sort(itemsOf(rising), false)), backwards);

    // The tie rule at full size: index 0 goes last and the others move up one place. NaNs must
    // come out in the same order, as if equal to each other.
    std::vector<int> rotated(identity.begin() + 1, identity.end());
    rotated.push_back(0);
    EXPECT_EQ(asVector(sort.sort(itemsOf(equal), true)), rotated);
    EXPECT_EQ(asVector(sort.sort(itemsOf(nans), true)), rotated);

    // The values run 0, 0, 1, 1 and so on, so each pair comes out swapped: 1, 0, 3, 2.
    const std::vector<int> pairOrder = asVector(sort.sort(itemsOf(pairs), true));
    for (int i = 0; i < n; i += 2) {
        EXPECT_EQ(pairOrder[i], i + 1);
        EXPECT_EQ(pairOrder[i + 1], i);
    }

    // Falling in pairs has no shortcut: quadratic time, but the recursion stays
    // shallow. Smaller, to keep the sanitizer build quick.
    const int m = 20000;
    std::vector<float> fallingPairs(m);
    for (int i = 0; i < m; ++i) fallingPairs[i] = static_cast<float>((m - i) / 2);
    const std::vector<int> order = asVector(sort.sort(itemsOf(fallingPairs), true));
    ASSERT_EQ(order.size(), static_cast<size_t>(m));
    for (int i = 1; i < m; ++i) ASSERT_LE(fallingPairs[order[i - 1]], fallingPairs[order[i]]);
}

TEST(SortTest, NaNValuesEndUpLastAndEveryIndexOnce) {
    std::mt19937 rng(3);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int round = 0; round < 200; ++round) {
        const int n = 1 + static_cast<int>(rng() % 300);
        std::vector<float> values(n);
        for (float& v : values) v = (rng() % 4 == 0) ? nan : static_cast<float>(rng() % 50);
        const std::vector<int> order = asVector(sort.sort(itemsOf(values), true));
        // Once sorted, the indices must read 0 to n - 1, which fails if one is lost or doubled.
        std::vector<int> seen(order);
        std::sort(seen.begin(), seen.end());
        for (int i = 0; i < n; ++i) ASSERT_EQ(seen[i], i);
        bool inNaNs = false;
        for (int i = 0; i < n; ++i) {
            const float v = values[order[i]];
            if (std::isnan(v)) {
                inNaNs = true;
            } else {
                ASSERT_FALSE(inNaNs) << "a number after a NaN";
            }
            // The order check ends at the first NaN, because <= with a NaN is false and would fail
            // on a correct result.
            if (i > 0 && !inNaNs) {
                ASSERT_LE(values[order[i - 1]], v);
            }
        }
    }
}

namespace {
float keyTable[] = {3, 1, 3, 0, 1};
int byKey(int a, int b) { return (keyTable[a] > keyTable[b]) - (keyTable[a] < keyTable[b]); }
int alwaysAfter(int, int) { return 1; }
}  // namespace

TEST(SortTest, ComparatorMembers) {
    const Array<SortItem> items = itemsOf({0, 0, 0, 0, 0});
    // All item values are 0, so only the comparator can produce an order. The keys of these
    // indices are 0, 1, 1, 3, 3, and both sorts below must keep ties in input order.
    const std::vector<int> byKeyStable{3, 1, 4, 0, 2};
    EXPECT_EQ(asVector(sort.insertionSort(items, byKey)), byKeyStable);
    EXPECT_EQ(asVector(sort.bubbleSort(items, byKey)), byKeyStable);

    const std::vector<int> qsorted = asVector(sort.sort(items, byKey));
    // The call leaves its comparator in tc2, state that outlives the call.
    EXPECT_EQ(tc2, &byKey);
    ASSERT_EQ(qsorted.size(), 5u);
    for (size_t i = 1; i < qsorted.size(); ++i) EXPECT_LE(keyTable[qsorted[i - 1]], keyTable[qsorted[i]]);

    Array<SortItem> work = items;
    // quicksort works in place on inclusive bounds, so 0 to 4 covers all five items.
    sort.quicksort(work.data(), 0, 4, byKey);
    for (size_t i = 1; i < work.size(); ++i) {
        EXPECT_LE(keyTable[static_cast<int>(work[i - 1].index)], keyTable[static_cast<int>(work[i].index)]);
    }
    // A comparator that answers "after" even for the pivot itself stays in bounds
    // and keeps every item.
    work = items;
    sort.quicksort(work.data(), 0, 4, alwaysAfter);
    std::vector<int> kept;
    for (const SortItem& item : work) kept.push_back(static_cast<int>(item.index));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(SortTest, ValueBubbleSortAndInsertStep) {
    EXPECT_EQ(asVector(sort.bubbleSort(itemsOf({2, 1}), true)), (std::vector<int>{1, 0}));
    EXPECT_EQ(asVector(sort.bubbleSort(itemsOf({1, 3, 2}), false)), (std::vector<int>{1, 2, 0}));

    Array<SortItem> items = itemsOf({0, 0, 0});  // indices 0, 1, 2; keys 3, 1, 3
    // Item 1 with key 1 must move in front of item 0 with key 3. The last argument names an
    // element of the array being changed, and its index must still arrive intact.
    insert(&items, 1, byKey, items[1]);
    EXPECT_EQ(static_cast<int>(items[0].index), 1);
    EXPECT_EQ(static_cast<int>(items[1].index), 0);
    insert(&items, 9, byKey, items[0]);  // outside the array: nothing
    EXPECT_EQ(items.size(), 3u);
}
