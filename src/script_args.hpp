// The converted arguments of one call of a Lua-facing C function.
#pragma once

#include <cstddef>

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
    ~LuaArgs();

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
