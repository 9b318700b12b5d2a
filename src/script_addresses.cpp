/*
 * Hashes binding records by the high bits of the address each binds, so a range lookup reads only
 * the granules it overlaps.
 */
#include "script_addresses.hpp"

#include <algorithm>

#include "LuaType.hpp"

void BindingAddresses::insert(LuaType* record) {
    std::vector<Bound>& bound = granules[granule(record->value.pointer)];
    if (bound.empty()) bound.reserve(4);  // an element's neighbouring fields share a granule
    bound.push_back({record->value.pointer, record});
}

// The granule comes from the record's current pointer: once that has changed, the old entry is
// missed and collect still returns it.
void BindingAddresses::erase(LuaType* record) {
    auto found = granules.find(granule(record->value.pointer));
    if (found == granules.end()) return;
    std::vector<Bound>& bound = found->second;
    auto at = std::find_if(bound.begin(), bound.end(), [record](const Bound& b) { return b.record == record; });
    if (at == bound.end()) return;
    *at = bound.back();
    // The last entry has filled the gap, so order within a granule is not kept.
    bound.pop_back();
    if (bound.empty()) granules.erase(found);
}

void BindingAddresses::collect(const void* begin, size_t size, std::vector<LuaType*>& found) const {
    if (size == 0) return;
    const char* first = static_cast<const char*>(begin);
    const char* end = first + size;
    // The end is exclusive: 16 bytes from 0x1F0 end at 0x200 but touch granule 1 only.
    for (uintptr_t g = granule(first), last = granule(end - 1); g <= last; ++g) {
        auto in = granules.find(g);
        if (in == granules.end()) continue;
        for (const Bound& b : in->second) {
            const char* at = static_cast<const char*>(b.address);
            // Granules at the edges can also hold addresses outside the range.
            if (at >= first && at < end) found.push_back(b.record);
        }
    }
}
