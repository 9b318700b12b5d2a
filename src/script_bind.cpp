// Building the variable glue of one table (see script_glue.hpp): its metatable, the glue map that
// tables published alike share, and the holders of those maps kept by the shape of their names.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "ScriptConsole.hpp"
#include "script.hpp"
#include "script_call.hpp"
#include "script_glue.hpp"

namespace {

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
