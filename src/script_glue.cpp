// The variable glue: the metatable that makes the bound names of a table read and write engine
// variables. Its __index and __newindex are C closures that hold the table's glue keys (a key
// index of the glue map, bound name -> glue number, shared by the tables published alike) and the
// table's previous __index and __newindex as upvalues; its __next is one C function for every
// table. Making it builds no Lua text and compiles nothing (script_bind.cpp).
#include "script_glue.hpp"

#include <cstddef>
#include <cstdint>

#include "script_variables.hpp"

// The key index: the bound names of a glue map by the address of their text. Lua interns every
// string, so a key equal to a bound name is that very string, and the map, kept beside the index
// by their holder, keeps its key strings, and so their addresses, alive as long as the index.
// The index is made from the map once and never changed. Open addressing with linear probing over a power-of-two number
// of slots, at most half full; an empty slot has no text. It lives in a full userdata without a
// metatable, so Lua frees it with its holder.
struct KeySlot {
    const char* text;
    uint64_t offset;  // the name's glue number less the table's first, wrapped like the sum below
};

struct KeyIndex {
    size_t mask;  // slot count - 1; the slots follow

    KeySlot* slots() { return reinterpret_cast<KeySlot*>(this + 1); }
    const KeySlot* slots() const { return reinterpret_cast<const KeySlot*>(this + 1); }

    // The text's home slot: high bits of a multiplicative hash, since the low bits of a
    // string's address vary little from string to string (allocation alignment).
    size_t home(const char* text) const {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(text) * UINT64_C(0x9E3779B97F4A7C15)) >> 32) & mask;
    }

    // The slot of text, or null when it is not a bound name here.
    const KeySlot* find(const char* text) const {
        const KeySlot* s = slots();
        for (size_t i = home(text);; i = (i + 1) & mask) {
            if (s[i].text == text) return &s[i];
            if (!s[i].text) return nullptr;
        }
    }
};
static_assert(alignof(KeySlot) <= alignof(KeyIndex), "the slots follow the header unpadded");

namespace {

// Makes the key index of the glue map on top, which it replaces there.
void makeKeyIndex(lua_State* L) {
    const int map = lua_gettop(L);
    size_t entries = 0;
    lua_pushnil(L);
    while (lua_next(L, map)) {
        ++entries;
        lua_pop(L, 1);
    }
    size_t slotCount = 4;
    while (slotCount < 2 * entries) slotCount *= 2;
    auto* index = static_cast<KeyIndex*>(lua_newuserdata(L, sizeof(KeyIndex) + slotCount * sizeof(KeySlot)));
    index->mask = slotCount - 1;
    KeySlot* slots = index->slots();
    for (size_t i = 0; i < slotCount; ++i) slots[i] = KeySlot{nullptr, 0};
    lua_pushnil(L);
    while (lua_next(L, map)) {
        // Every key of a glue map is a name (lua_tolstring would turn any other key into a
        // string in place and break the walk), and every value a number other than 0; anything
        // else binds nothing, as for a lookup in the map itself.
        const lua_Integer stored = lua_tointeger(L, -1);
        if (lua_type(L, -2) == LUA_TSTRING && stored != 0) {
            const char* text = lua_tolstring(L, -2, nullptr);
            size_t i = index->home(text);
            while (slots[i].text) i = (i + 1) & index->mask;
            slots[i] = KeySlot{text, static_cast<uint64_t>(stored) - 1};
        }
        lua_pop(L, 1);
    }
    lua_replace(L, map);
}

// Moves the glue keys and the previous metamethod of the glue closure at slot + 1 into slot and
// slot + 1.
void followEarlierGlue(lua_State* L, int slot) {
    lua_getupvalue(L, slot + 1, 1);
    lua_getupvalue(L, slot + 1, 2);
    lua_replace(L, slot + 1);
    lua_replace(L, slot);
}

// Pushes the holder of the glue keys at keys (their environment); false, with nothing pushed, when
// it is no table.
bool pushHolder(lua_State* L, int keys) {
    lua_getfenv(L, keys);
    if (lua_istable(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}

// The glue number at offset from base. The sum wraps instead of overflowing, whatever number a map
// holds; a number outside the variable list finds no record.
lua_Integer atOffset(lua_Integer base, uint64_t offset) {
    return static_cast<lua_Integer>(static_cast<uint64_t>(base) + offset);
}

// Takes the key index of the glue keys at keys from their holder, making it there if no table
// of their shape has yet. Out of the hot path: a table's glue is often made again before any
// lookup (a table bound field by field), and most element tables are never indexed by a bound
// name, so an index is made at the first lookup rather than with the glue.
[[gnu::noinline]] const KeyIndex* takeKeyIndex(lua_State* L, int keys, GlueKeys* glue) {
    if (!pushHolder(L, keys)) return nullptr;
    lua_rawgeti(L, -1, holderIndex);
    if (!lua_isuserdata(L, -1)) {
        lua_pop(L, 1);
        lua_rawgeti(L, -1, holderMap);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 2);
            return nullptr;
        }
        makeKeyIndex(L);
        lua_pushvalue(L, -1);
        lua_rawseti(L, -3, holderIndex);
    }
    glue->index = static_cast<const KeyIndex*>(lua_touserdata(L, -1));
    lua_pop(L, 2);
    return glue->index;
}

// The offset plus one that the glue map of the glue keys at keys gives the key at key, or 0;
// for an earlier glue of a chain, which is asked without making its key index.
lua_Integer offsetInMap(lua_State* L, int keys, int key) {
    if (!pushHolder(L, keys)) return 0;
    lua_rawgeti(L, -1, holderMap);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 2);
        return 0;
    }
    lua_pushvalue(L, key);
    lua_rawget(L, -2);
    const lua_Integer offset = lua_tointeger(L, -1);
    lua_pop(L, 3);
    return offset;
}

// The record that the glue keys at keys bind the key at key to, or null when the key is not
// bound there (or its record is gone). A key that is not a string is never a bound name. An
// earlier glue of a chain (earlier) uses its key index only when a lookup of its own made it.
// The stack is left as it was.
[[gnu::always_inline]] inline LuaType* lookUp(lua_State* L, int keys, int key, bool& bound, bool earlier = false) {
    bound = false;
    if (lua_type(L, key) != LUA_TSTRING) return nullptr;
    auto* glue = static_cast<GlueKeys*>(lua_touserdata(L, keys));
    if (!glue) return nullptr;
    const KeyIndex* index = glue->index;
    if (!index && earlier) {
        const lua_Integer offset = offsetInMap(L, keys, key);
        if (offset == 0) return nullptr;
        bound = true;
        return recordAt(atOffset(glue->base, static_cast<uint64_t>(offset) - 1));
    }
    if (!index) index = takeKeyIndex(L, keys, glue);
    const KeySlot* slot = index ? index->find(lua_tolstring(L, key, nullptr)) : nullptr;
    if (!slot) return nullptr;
    bound = true;
    return recordAt(atOffset(glue->base, slot->offset));
}

}  // namespace

// __index(t, k): a bound name reads its variable; any other goes where it went before.
int glueIndex(lua_State* L) {
    bool bound;
    LuaType* r = lookUp(L, lua_upvalueindex(1), 2, bound);
    if (bound) return pushVariable(L, r);
    lua_settop(L, 2);
    lua_pushvalue(L, lua_upvalueindex(1));  // 3
    lua_pushvalue(L, lua_upvalueindex(2));  // 4
    while (lua_tocfunction(L, 4) == glueIndex) {
        followEarlierGlue(L, 3);
        r = lookUp(L, 3, 2, bound, true);
        if (bound) return pushVariable(L, r);
    }
    switch (lua_type(L, 4)) {
        case LUA_TNIL:
            return 0;
        case LUA_TFUNCTION:
            lua_pushvalue(L, 4);
            lua_pushvalue(L, 1);
            lua_pushvalue(L, 2);
            lua_call(L, 2, 1);
            return 1;
        default:
            lua_pushvalue(L, 2);
            lua_gettable(L, 4);
            return 1;
    }
}

// __newindex(t, k, v): a bound name writes its variable; any other goes where it went before,
// or into the table itself.
int glueNewIndex(lua_State* L) {
    lua_settop(L, 3);  // the value at 3 even when called by hand with fewer arguments
    bool bound;
    LuaType* r = lookUp(L, lua_upvalueindex(1), 2, bound);
    if (bound) {
        storeVariable(L, r, 3, lua_type(L, 3));
        return 0;
    }
    lua_settop(L, 3);
    lua_pushvalue(L, lua_upvalueindex(1));  // 4
    lua_pushvalue(L, lua_upvalueindex(2));  // 5
    while (lua_tocfunction(L, 5) == glueNewIndex) {
        followEarlierGlue(L, 4);
        r = lookUp(L, 4, 2, bound, true);
        if (bound) {
            storeVariable(L, r, 3, lua_type(L, 3));
            return 0;
        }
    }
    switch (lua_type(L, 5)) {
        case LUA_TNIL:
            luaL_checktype(L, 1, LUA_TTABLE);
            lua_pushvalue(L, 2);
            lua_pushvalue(L, 3);
            lua_rawset(L, 1);
            return 0;
        case LUA_TFUNCTION:
            lua_pushvalue(L, 5);
            lua_pushvalue(L, 1);
            lua_pushvalue(L, 2);
            lua_pushvalue(L, 3);
            lua_call(L, 3, 0);
            return 0;
        default:
            lua_pushvalue(L, 2);
            lua_pushvalue(L, 3);
            lua_settable(L, 5);
            return 0;
    }
}

namespace {

// Pushes the glue map of the table at t, which the glue keys of its __index keep in their
// holder; an empty table when t's __index is no glue closure.
void pushGlueMapOf(lua_State* L, int t) {
    const int top = lua_gettop(L);
    if (lua_getmetatable(L, t)) {
        lua_pushliteral(L, "__index");
        lua_rawget(L, -2);
        if (lua_tocfunction(L, -1) == glueIndex && lua_getupvalue(L, -1, 1) && pushHolder(L, -1)) {
            lua_rawgeti(L, -1, holderMap);
            if (lua_istable(L, -1)) {
                lua_replace(L, top + 1);
                lua_settop(L, top + 1);
                return;
            }
        }
    }
    lua_settop(L, top);
    lua_createtable(L, 0, 0);
}

}  // namespace

// __next(t, i): the raw entries of t first, then the bound names in the glue map's own order,
// each with its value as t gives it; nil after the last bound name.
int glueNext(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_settop(L, 2);
    pushGlueMapOf(L, 1);  // 3
    const int map = 3;
    bool boundKey = false;
    if (!lua_isnil(L, 2)) {
        lua_pushvalue(L, 2);
        lua_rawget(L, map);
        boundKey = lua_toboolean(L, -1) != 0;
        lua_pop(L, 1);
    }
    if (boundKey) {
        lua_pushvalue(L, 2);
    } else {
        lua_pushvalue(L, 2);
        if (lua_next(L, 1)) return 2;
        lua_pushnil(L);
    }
    if (!lua_next(L, map)) {
        lua_pushnil(L);
        return 1;
    }
    lua_pop(L, 1);
    lua_pushvalue(L, -1);
    lua_gettable(L, 1);
    return 2;
}
