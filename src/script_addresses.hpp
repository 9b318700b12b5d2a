// The live pointer records of the script host by the address of the variable each binds, so
// that the records binding into one element are found without walking every table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class LuaType;

class BindingAddresses {
public:
    void insert(LuaType* record);  // a record of a pointer kind, at its current address
    void erase(LuaType* record);   // the same record, before its address changes or it goes
    // The records whose address lies in [begin, begin + size), appended to found.
    void collect(const void* begin, size_t size, std::vector<LuaType*>& found) const;

private:
    // Addresses are grouped in granules of 2^granuleBits bytes: an element's fields share a few.
    static const unsigned granuleBits = 8;
    static uintptr_t granule(const void* address) { return reinterpret_cast<uintptr_t>(address) >> granuleBits; }

    // Each record beside the address it binds, so that a granule is searched without reading the
    // records themselves.
    struct Bound {
        const void* address;
        LuaType* record;
    };
    std::unordered_map<uintptr_t, std::vector<Bound>> granules;
};
