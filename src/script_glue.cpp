// The variable glue: the metatable that makes the bound names of a table read and write engine
// variables. Its __index and __newindex are C closures that hold the table's glue keys (a key
// index of the glue map, bound name -> glue number, shared by the tables published alike) and the
// table's previous __index and __newindex as upvalues; its __next is one C function for every
// table. Making it builds no Lua text and compiles nothing. cGetFunc and cSetFunc reach the same
// variables by number from Lua.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "ScriptConsole.hpp"
#include "script.hpp"
#include "script_call.hpp"

// ---- reading and writing a bound variable ---------------------------------------------

// A float takes the nearest float; beyond the largest float that is the largest float or
// infinity (written out because the plain conversion is undefined there).
float luaNumberToFloat(double v) {
    const double overflow = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
    if (std::isfinite(v) && std::fabs(v) > FLT_MAX) {
        float limit = std::fabs(v) >= overflow ? HUGE_VALF : FLT_MAX;
        return v < 0 ? -limit : limit;
    }
    return static_cast<float>(v);
}

int luaNumberToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

unsigned int luaNumberToUnsigned(double v) {
    int64_t wide;
    if (std::isnan(v))
        wide = 0;
    else if (v >= 9223372036854775808.0)
        wide = INT64_MAX;
    else if (v < -9223372036854775808.0)
        wide = INT64_MIN;
    else
        wide = static_cast<int64_t>(v);
    return static_cast<unsigned int>(static_cast<uint64_t>(wide));
}

namespace {

// The record behind glue number n, or null for a number outside the variable list or a
// cleared entry.
LuaType* recordAt(lua_Integer n) {
    if (!scriptVariableRemap || n < 0 || static_cast<size_t>(n) >= scriptVariableRemap->size()) return nullptr;
    return (*scriptVariableRemap)[static_cast<size_t>(n)];
}

// The same for any number a script passes (fractions cut, NaN and infinities outside).
LuaType* remapped(double n) {
    n = std::trunc(n);
    if (!scriptVariableRemap || !(n >= 0) || n >= static_cast<double>(scriptVariableRemap->size())) return nullptr;
    return recordAt(static_cast<lua_Integer>(n));
}

// The record behind the glue number at index; null for a value that is not a number.
LuaType* gluedRecord(lua_State* L, int index) {
    return lua_type(L, index) == LUA_TNUMBER ? remapped(lua_tonumber(L, index)) : nullptr;
}

// Pushes the text of a string variable up to its first zero byte. The push may run the collector
// and so a script's finalizer, which may delete the variable's element: it pushes a copy.
[[gnu::noinline]] void pushStringVariable(lua_State* L, const String& variable) {
    const std::string text(variable.c_str());
    lua_pushlstring(L, text.data(), text.size());
}

// Pushes the current value of r's variable: 1 value, or none for anything but a variable.
// Inlined into the glue metamethods: a bound read or write is a Lua loop's hot path.
[[gnu::always_inline]] inline int pushVariable(lua_State* L, const LuaType* r) {
    if (!r) return 0;
    switch (r->type) {
        case LuaType::DOUBLE_VAR:
            lua_pushnumber(L, *static_cast<double*>(r->value.pointer));
            return 1;
        case LuaType::FLOAT_VAR:
            lua_pushnumber(L, *static_cast<float*>(r->value.pointer));
            return 1;
        case LuaType::INT_VAR:
            lua_pushnumber(L, *static_cast<int*>(r->value.pointer));
            return 1;
        case LuaType::UNSIGNED_VAR:
            lua_pushnumber(L, *static_cast<unsigned int*>(r->value.pointer));
            return 1;
        case LuaType::BOOL_VAR:
            lua_pushboolean(L, *static_cast<bool*>(r->value.pointer));
            return 1;
        case LuaType::STRING_VAR:
            pushStringVariable(L, *static_cast<const String*>(r->value.pointer));
            return 1;
        default:
            return 0;
    }
}

// Stores the value at index, of Lua type valueType, into r's variable, checking its type.
[[gnu::always_inline]] inline void storeVariable(lua_State* L, LuaType* r, int index, int valueType) {
    if (!r) return;
    void* p = r->value.pointer;
    switch (r->type) {
        case LuaType::DOUBLE_VAR:
        case LuaType::FLOAT_VAR:
        case LuaType::INT_VAR:
        case LuaType::UNSIGNED_VAR: {
            if (valueType != LUA_TNUMBER) {
                console()->write("Error, tried to set variable '" + r->name + "' to a bad type.");
                return;
            }
            double v = lua_tonumber(L, index);
            if (r->type == LuaType::DOUBLE_VAR)
                *static_cast<double*>(p) = v;
            else if (r->type == LuaType::FLOAT_VAR)
                *static_cast<float*>(p) = luaNumberToFloat(v);
            else if (r->type == LuaType::INT_VAR)
                *static_cast<int*>(p) = luaNumberToInt(v);
            else
                *static_cast<unsigned int*>(p) = luaNumberToUnsigned(v);
            return;
        }
        case LuaType::BOOL_VAR:
            *static_cast<bool*>(p) = lua_toboolean(L, index) != 0;
            return;
        case LuaType::STRING_VAR:
            if (valueType == LUA_TSTRING) {
                size_t length = 0;
                const char* text = lua_tolstring(L, index, &length);
                static_cast<String*>(p)->assign(text, length);
            } else if (valueType == LUA_TNIL || valueType == LUA_TNONE) {
                static_cast<String*>(p)->clear();
            }
            return;
        default:
            return;
    }
}

// ---- the glue closures --------------------------------------------------------------------
// __index and __newindex are C closures whose upvalues are the table's glue keys (below) and what
// the table's __index (or __newindex) was before. The glue map takes each bound name to its glue
// number less the table's first, so the tables of the elements of a kind, whose fields lie alike
// in the variable list, share one map and one key index. __next is one function without upvalues
// for every table; it finds the map through the table's __index. A previous metamethod that is
// itself glue of this kind is followed here, in a loop, rather than called: a table bound field by
// field holds a chain of glues as long as its fields, and nested calls that deep would run out of
// C stack.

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

// The slots of a glue holder: the table that keeps a glue map and, once a lookup needed it, its
// key index together. The glue keys of every table using them have it as their environment, so
// both live as long as the closures do (the map keeps the names, and so the addresses, the index
// holds).
enum HolderSlot { holderIndex = 1, holderMap = 2 };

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

// A table's glue keys: the key index it shares and its first glue number. A full userdata whose
// environment is the index's holder (below), so that the index lives as long as the closures do.
struct GlueKeys {
    const KeyIndex* index;  // null until the first lookup takes it from the holder
    lua_Integer base;
};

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

// ---- building the glue of one table ----------------------------------------------------------

struct GlueJob {
    Script* host;
    LuaType* parent;  // the table's record; null for the global table
};

// Raises the error Lua gives for indexing the value on top, which the key of r fetched.
int indexError(lua_State* L, const LuaType* r) {
    const char* name = r->type == LuaType::INT_TABLE ? "?" : r->name.c_str();
    return luaL_error(L, "attempt to index field '%s' (a %s value)", name, luaL_typename(L, -1));
}

// Whether indexing the value on top can work: a table, or a value whose metatable has __index.
bool indexable(lua_State* L) {
    if (lua_istable(L, -1)) return true;
    if (!luaL_getmetafield(L, -1, "__index")) return false;
    lua_pop(L, 1);
    return true;
}

// Pushes the value that the path of table names, fetched from the global table as a script
// indexing it would; raises Lua's error where a step meets a value that cannot be indexed.
void pushByPath(lua_State* L, LuaType* table) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    const LuaType* fetchedBy = nullptr;
    for (int up = table->depth(); up >= 0; --up) {
        const LuaType* step = table->ancestor(up);
        if (fetchedBy && !indexable(L)) indexError(L, fetchedBy);
        pushRecordKey(L, step);
        lua_gettable(L, -2);
        lua_remove(L, -2);
        fetchedBy = step;
    }
}

// Glue maps of at most this many names are shared; a table bound field by field (the global
// table) would otherwise keep a map of every length it went through.
const size_t sharedMapLimit = 32;

// What the glue of every table uses alike, kept at these slots of a registry table: the names of
// the metatable's three fields, the one __next closure, and the cache of glue holders (see
// pushGlueHolder), so that a table's glue neither hashes the names anew nor looks the closure or
// the cache up by key.
enum GlueConstant {
    keyIndexField = 1,
    keyNewIndexField,
    keyNextField,
    nextFunction,
    holderCache,
    glueConstantCount = holderCache
};

void pushGlueConstants(lua_State* L) {
    static const char cacheKey = 0;  // its address keys the table in the registry
    pushRegistryTable(L, &cacheKey);
    lua_rawgeti(L, -1, glueConstantCount);
    const bool made = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (made) return;
    lua_pushliteral(L, "__index");
    lua_rawseti(L, -2, keyIndexField);
    lua_pushliteral(L, "__newindex");
    lua_rawseti(L, -2, keyNewIndexField);
    lua_pushliteral(L, "__next");
    lua_rawseti(L, -2, keyNextField);
    pushSharedFunction(L, glueNext);
    lua_rawseti(L, -2, nextFunction);
    static const char holderCacheKey = 0;  // the helper makes its values weak
    pushRegistryTable(L, &holderCacheKey, true);
    lua_rawseti(L, -2, holderCache);
}

// The shapes of the shared glue maps: the bound names of a table with their offsets from its
// first glue number, in binding order. Each is known by a number, which the host finds by comparing
// record by record instead of making a text of every glued table's shape. The engine publishes a
// few kinds of tables, but a table bound again (an instance linked anew) gets new glue numbers and
// so a new shape: past shapeLimit the list starts afresh, numbering on from where it was, so that
// a number is never given to two shapes and the holders cached under old numbers are only missed.
class GlueShapes {
public:
    static const size_t shapeLimit = 1024;

    // The number of the shape of records (count bound names, first glue number base), added now
    // when it is new.
    uint64_t numberOf(const SafeArray<LuaType>& records, size_t count, int base) {
        const uint64_t key = summary(records, base);
        for (auto [at, end] = bySummary.equal_range(key); at != end; ++at)
            if (matches(shapes[at->second], records, count, base)) return firstNumber + at->second;
        if (shapes.size() == shapeLimit) {
            firstNumber += shapes.size();
            shapes.clear();
            bySummary.clear();
        }
        std::vector<Field> fields;
        fields.reserve(count);
        for (const LuaType* r : records)
            if (r && r->isPointer()) fields.push_back(Field{r->name, offsetOf(r, base)});
        shapes.push_back(std::move(fields));
        bySummary.emplace(key, shapes.size() - 1);
        return firstNumber + shapes.size() - 1;
    }

private:
    struct Field {
        std::string name;
        int64_t offset;
    };
    std::vector<std::vector<Field>> shapes;
    std::unordered_multimap<uint64_t, size_t> bySummary;  // shapes by a summary of lengths and offsets
    uint64_t firstNumber = 0;                             // the number of shapes[0]

    static int64_t offsetOf(const LuaType* r, int base) { return static_cast<int64_t>(r->remapIndex) - base; }

    // Mixes the length, first letter and offset of every bound name: shapes that share it are told
    // apart by matches.
    static uint64_t summary(const SafeArray<LuaType>& records, int base) {
        uint64_t h = UINT64_C(14695981039346656037);
        for (const LuaType* r : records) {
            if (!r || !r->isPointer()) continue;
            const uint64_t first = r->name.empty() ? 0 : static_cast<unsigned char>(r->name[0]);
            h = (h ^ (r->name.size() << 8 ^ first ^ static_cast<uint64_t>(offsetOf(r, base)) << 24)) *
                UINT64_C(1099511628211);
        }
        return h;
    }

    static bool matches(const std::vector<Field>& shape, const SafeArray<LuaType>& records, size_t count, int base) {
        if (shape.size() != count) return false;
        size_t i = 0;
        for (const LuaType* r : records) {
            if (!r || !r->isPointer()) continue;
            if (shape[i].offset != offsetOf(r, base) || shape[i].name != r->name) return false;
            ++i;
        }
        return true;
    }
};

// Pushes the holder of the glue map of records, whose first glue number is base: the holder that
// a table of the same names at the same offsets uses, or a new one. The holders in use are kept
// under their shape's number in a table whose values are weak, so a holder goes with the last
// table that uses it; the glue constants at constants keep that table.
void pushGlueHolder(lua_State* L, int constants, const SafeArray<LuaType>& records, int base) {
    size_t count = 0;
    for (const LuaType* r : records)
        if (r && r->isPointer()) ++count;
    const bool shared = count <= sharedMapLimit;
    static GlueShapes shapes;
    lua_Integer slot = 0;
    if (shared) {
        slot = static_cast<lua_Integer>(shapes.numberOf(records, count, base)) + 1;
        lua_rawgeti(L, constants, holderCache);
        lua_pushinteger(L, slot);
        lua_rawget(L, -2);
        if (lua_istable(L, -1)) {
            lua_replace(L, -2);
            return;
        }
        lua_pop(L, 1);
    }
    // Filled in binding order: a walk gives the bound names in the order a plain table filled so
    // gives them. Each name maps to its offset plus one, a true value even for the first.
    lua_createtable(L, 2, 0);
    lua_newtable(L);
    for (const LuaType* r : records) {
        if (!r || !r->isPointer()) continue;
        lua_pushlstring(L, r->name.data(), r->name.size());
        lua_pushnumber(L, static_cast<double>(r->remapIndex) - base + 1);
        lua_rawset(L, -3);
    }
    lua_rawseti(L, -2, holderMap);
    if (!shared) return;
    lua_pushinteger(L, slot);  // cache, holder -> cache[slot] = holder, holder
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
    lua_replace(L, -2);
}

// Sets the glue of records over the table at t, whose previous __index and __newindex are at
// t + 1 and t + 2; those three stay on the stack.
void setGlue(lua_State* L, int t, const SafeArray<LuaType>& records) {
    luaL_checkstack(L, 16, "no room to glue a table");
    int base = 0;
    for (const LuaType* r : records)
        if (r && r->isPointer()) {
            base = r->remapIndex;
            break;
        }
    lua_createtable(L, 0, 3);
    const int metatable = lua_gettop(L);
    pushGlueConstants(L);
    const int constants = metatable + 1;
    pushGlueHolder(L, constants, records, base);
    const int holder = constants + 1;
    lua_rawgeti(L, holder, holderIndex);  // made at the first lookup: most tables see none
    const auto* index = static_cast<const KeyIndex*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    auto* keys = static_cast<GlueKeys*>(lua_newuserdata(L, sizeof(GlueKeys)));
    *keys = GlueKeys{index, base};
    lua_pushvalue(L, holder);
    lua_setfenv(L, -2);
    const int glue = lua_gettop(L);
    lua_rawgeti(L, constants, keyIndexField);
    lua_pushvalue(L, glue);
    lua_pushvalue(L, t + 1);
    lua_pushcclosure(L, glueIndex, 2);
    lua_rawset(L, metatable);
    lua_rawgeti(L, constants, keyNewIndexField);
    lua_pushvalue(L, glue);
    lua_pushvalue(L, t + 2);
    lua_pushcclosure(L, glueNewIndex, 2);
    lua_rawset(L, metatable);
    lua_rawgeti(L, constants, keyNextField);
    lua_rawgeti(L, constants, nextFunction);
    lua_rawset(L, metatable);
    lua_settop(L, metatable);
    lua_setmetatable(L, t);
}

const SafeArray<LuaType>& recordsOf(const GlueJob& job) {
    return job.parent ? job.parent->children : job.host->globals;
}

// Runs protected: the path and the previous metatable may run a script's metamethods.
int buildGlue(lua_State* L) {
    GlueJob* job = static_cast<GlueJob*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    if (!job->parent)
        lua_pushvalue(L, LUA_GLOBALSINDEX);
    else if (!job->host->pushPublishedTable(job->parent))
        pushByPath(L, job->parent);
    if (!lua_istable(L, 1))
        return luaL_error(L, "bad argument #1 to 'setmetatable' (table expected, got %s)", luaL_typename(L, 1));

    if (lua_getmetatable(L, 1)) {
        job->host->publishedTablesMayHaveChanged();
        lua_pushliteral(L, "__metatable");
        lua_rawget(L, -2);
        if (!lua_isnil(L, -1)) return luaL_error(L, "cannot change a protected metatable");
        lua_pop(L, 1);
        lua_getfield(L, 2, "__index");
        lua_getfield(L, 2, "__newindex");
        lua_remove(L, 2);
    } else {
        lua_pushnil(L);
        lua_pushnil(L);
    }
    setGlue(L, 1, recordsOf(*job));
    return 0;
}

}  // namespace

// cGetFunc(n): the current value of the variable behind glue number n.
int luaCGetFunc(lua_State* L) { return pushVariable(L, gluedRecord(L, 1)); }

// cSetFunc(n, v): stores v into the variable behind glue number n, checking its type.
int luaCSetFunc(lua_State* L) {
    storeVariable(L, gluedRecord(L, 1), 2, lua_type(L, 2));
    return 0;
}

// The glue of one table: a new metatable whose __index and __newindex reach the bound names and
// defer everything else to the previous metatable, and whose __next walks the raw entries first,
// then the bound names. When it cannot be set, Lua's message goes to the console and the table
// keeps the metatable it has.
bool Script::bindVariablesToTable(LuaType* parent) {
    int top = lua_gettop(state);
    GlueJob job{this, parent};
    // A table of the open publication that has no metatable yet: nothing can run or fail.
    if (parent && pushPublishedTable(parent)) {
        if (!lua_getmetatable(state, -1)) {
            lua_pushnil(state);
            lua_pushnil(state);
            setGlue(state, top + 1, recordsOf(job));
            lua_settop(state, top);
            return true;
        }
        lua_settop(state, top);
    }
    lua_pushcfunction(state, buildGlue);
    lua_pushlightuserdata(state, &job);
    LuaOutcome built = protectedCall(state, 1, 0);
    if (!built) console()->write(built.error);
    lua_settop(state, top);
    return true;
}
