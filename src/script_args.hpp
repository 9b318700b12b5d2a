// The converted arguments of one call of a Lua-facing C function.
#pragma once

#include <cstddef>
#include <new>

#include "LuaType.hpp"

// Element i is argument i + 1. Up to inlineCount records live inside the object itself, so a
// usual call reads its arguments without a heap allocation; more take one heap block.
class LuaArgs {
public:
    static const size_t inlineCount = 8;

    LuaArgs() = default;
    explicit LuaArgs(size_t count);  // count default records
    LuaArgs(LuaArgs&& other) noexcept;
    LuaArgs& operator=(LuaArgs&& other) noexcept;
    LuaArgs(const LuaArgs&) = delete;
    LuaArgs& operator=(const LuaArgs&) = delete;
    ~LuaArgs() { clear(); }

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    LuaType& operator[](size_t i) { return records[i]; }
    const LuaType& operator[](size_t i) const { return records[i]; }
    LuaType* begin() { return records; }
    LuaType* end() { return records + count; }
    const LuaType* begin() const { return records; }
    const LuaType* end() const { return records + count; }

    void clear();

private:
    LuaType* inlineRecords() { return reinterpret_cast<LuaType*>(storage); }
    void takeFrom(LuaArgs& other) noexcept;

    alignas(LuaType) unsigned char storage[inlineCount * sizeof(LuaType)];
    LuaType* records = inlineRecords();
    size_t count = 0;
};

// Inline, with the destructor: every Lua-facing function makes and drops one per call. The loops
// run on locals: through the members, each record's construction would make the compiler read
// the count and the records pointer again.
inline LuaArgs::LuaArgs(size_t n) {
    LuaType* made = n > inlineCount ? static_cast<LuaType*>(::operator new(n * sizeof(LuaType))) : inlineRecords();
    for (size_t i = 0; i < n; ++i) new (made + i) LuaType();
    records = made;
    count = n;
}

inline void LuaArgs::clear() {
    LuaType* const doomed = records;
    const size_t n = count;
    for (size_t i = 0; i < n; ++i) doomed[i].~LuaType();
    if (doomed != inlineRecords()) ::operator delete(doomed);
    records = inlineRecords();
    count = 0;
}
