// The variable glue: the metatable that makes the bound names of a table read and write engine
// variables. Its __index, __newindex and __next are C closures that hold the glue map (bound
// name -> glue number) and the table's previous __index and __newindex as upvalues, so making
// it builds no Lua text and compiles nothing. cGetFunc and cSetFunc reach the same variables
// by number from Lua.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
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

// Pushes the current value of r's variable: 1 value, or none for anything but a variable.
// Inlined into the glue closures: a bound read or write is a Lua loop's hot path.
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
            lua_pushstring(L, static_cast<String*>(r->value.pointer)->c_str());
            return 1;
        default:
            return 0;
    }
}

// Stores the value at index into r's variable, checking its type.
[[gnu::always_inline]] inline void storeVariable(lua_State* L, LuaType* r, int index) {
    if (!r) return;
    void* p = r->value.pointer;
    switch (r->type) {
        case LuaType::DOUBLE_VAR:
        case LuaType::FLOAT_VAR:
        case LuaType::INT_VAR:
        case LuaType::UNSIGNED_VAR: {
            if (lua_type(L, index) != LUA_TNUMBER) {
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
            if (lua_type(L, index) == LUA_TSTRING) {
                size_t length = 0;
                const char* text = lua_tolstring(L, index, &length);
                static_cast<String*>(p)->assign(text, length);
            } else if (lua_isnoneornil(L, index)) {
                static_cast<String*>(p)->clear();
            }
            return;
        default:
            return;
    }
}

// ---- the glue closures --------------------------------------------------------------------
// Upvalue 1 is the glue map; upvalue 2 is what the table's __index (or __newindex) was before.
// A previous metamethod that is itself glue of this kind is followed here, in a loop, rather
// than called: a table bound field by field holds a chain of glues as long as its fields, and
// nested calls that deep would run out of C stack.

// Moves the map and the previous metamethod of the glue closure at slot + 1 into slot and slot + 1.
void followEarlierGlue(lua_State* L, int slot) {
    lua_getupvalue(L, slot + 1, 1);
    lua_getupvalue(L, slot + 1, 2);
    lua_replace(L, slot + 1);
    lua_replace(L, slot);
}

// The record that the map at map binds the key at key to, or null when the key is not bound
// there (or its record is gone). The map holds glue numbers only, so a value that reads as a
// number other than 0 is bound without asking its type. The value stays on the stack: every
// caller returns or resets the stack after it.
LuaType* lookUp(lua_State* L, int map, int key, bool& bound) {
    lua_pushvalue(L, key);
    lua_rawget(L, map);
    const lua_Integer n = lua_tointeger(L, -1);
    bound = n != 0 || !lua_isnil(L, -1);
    return bound ? recordAt(n) : nullptr;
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
        r = lookUp(L, 3, 2, bound);
        if (bound) return pushVariable(L, r);
        lua_pop(L, 1);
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
        storeVariable(L, r, 3);
        return 0;
    }
    lua_settop(L, 3);
    lua_pushvalue(L, lua_upvalueindex(1));  // 4
    lua_pushvalue(L, lua_upvalueindex(2));  // 5
    while (lua_tocfunction(L, 5) == glueNewIndex) {
        followEarlierGlue(L, 4);
        r = lookUp(L, 4, 2, bound);
        if (bound) {
            storeVariable(L, r, 3);
            return 0;
        }
        lua_pop(L, 1);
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

// __next(t, i): the raw entries of t first, then the bound names in the glue map's own order,
// each with its value as t gives it; nil after the last bound name.
int glueNext(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_settop(L, 2);
    const int map = lua_upvalueindex(1);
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

// Sets the glue of records over the table at t, whose previous __index and __newindex are at
// t + 1 and t + 2; those three stay on the stack.
void setGlue(lua_State* L, int t, const SafeArray<LuaType>& records) {
    lua_newtable(L);  // the glue map, filled in binding order (its order is the walk's)
    const int map = lua_gettop(L);
    for (const LuaType* r : records) {
        if (!r || !r->isPointer()) continue;
        lua_pushlstring(L, r->name.data(), r->name.size());
        lua_pushnumber(L, r->remapIndex);
        lua_rawset(L, map);
    }
    lua_createtable(L, 0, 3);
    lua_pushliteral(L, "__index");
    lua_pushvalue(L, map);
    lua_pushvalue(L, t + 1);
    lua_pushcclosure(L, glueIndex, 2);
    lua_rawset(L, -3);
    lua_pushliteral(L, "__newindex");
    lua_pushvalue(L, map);
    lua_pushvalue(L, t + 2);
    lua_pushcclosure(L, glueNewIndex, 2);
    lua_rawset(L, -3);
    lua_pushliteral(L, "__next");
    lua_pushvalue(L, map);
    lua_pushcclosure(L, glueNext, 1);
    lua_rawset(L, -3);
    lua_setmetatable(L, t);
    lua_pop(L, 1);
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
    storeVariable(L, gluedRecord(L, 1), 2);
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
