#include "script_addresses.hpp"

#include <algorithm>

#include "LuaType.hpp"

void BindingAddresses::insert(LuaType* record) {
    std::vector<LuaType*>& records = granules[granule(record->value.pointer)];
    if (records.empty()) records.reserve(4);  // an element's neighbouring fields share a granule
    records.push_back(record);
}

void BindingAddresses::erase(LuaType* record) {
    auto found = granules.find(granule(record->value.pointer));
    if (found == granules.end()) return;
    std::vector<LuaType*>& records = found->second;
    auto at = std::find(records.begin(), records.end(), record);
    if (at == records.end()) return;
    *at = records.back();
    records.pop_back();
    if (records.empty()) granules.erase(found);
}

void BindingAddresses::collect(const void* begin, size_t size, std::vector<LuaType*>& found) const {
    if (size == 0) return;
    const char* first = static_cast<const char*>(begin);
    const char* end = first + size;
    for (uintptr_t g = granule(first), last = granule(end - 1); g <= last; ++g) {
        auto in = granules.find(g);
        if (in == granules.end()) continue;
        for (LuaType* record : in->second) {
            const char* at = static_cast<const char*>(record->value.pointer);
            if (at >= first && at < end) found.push_back(record);
        }
    }
}
