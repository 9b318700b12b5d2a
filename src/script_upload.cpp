// Binding engine variables, constants and C functions to Lua: the add family, the generated
// metatable glue, and cGetFunc/cSetFunc through which the glue reaches variables by number.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "ScriptConsole.hpp"
#include "script.hpp"
#include "script_call.hpp"

namespace {

LuaType record(const String& name, int type, LuaType* parent) {
    LuaType r;
    r.name = name;
    r.type = type;
    r.parent = parent;
    return r;
}

LuaType pointerRecord(const String& name, int type, void* variable, LuaType* parent) {
    LuaType r = record(name, type, parent);
    r.value.pointer = variable;
    return r;
}

bool isTableCode(int code) { return code == LuaType::TABLE || code == LuaType::INT_TABLE; }

// The key under which a record sits in its parent's table.
void pushKey(lua_State* L, const LuaType* r) {
    if (r->type == LuaType::INT_TABLE)
        lua_pushinteger(L, r->intKey);
    else
        lua_pushlstring(L, r->name.data(), r->name.size());
}

// Pushes the Lua value a constant, function or table record stands for.
void pushValue(lua_State* L, const LuaType* r) {
    switch (r->type) {
        case LuaType::STRING:
            lua_pushlstring(L, r->text.data(), r->text.size());
            break;
        case LuaType::BOOL:
            lua_pushboolean(L, r->value.boolean);
            break;
        case LuaType::INT:
            lua_pushnumber(L, r->value.integer);
            break;
        case LuaType::UNSIGNED:
            lua_pushnumber(L, r->value.uinteger);
            break;
        case LuaType::FUNCTION:
            lua_pushcfunction(L, r->value.function);
            break;
        default:
            lua_newtable(L);
            break;
    }
}

struct UploadCall {
    Script* host;
    LuaType* r;
};

// Runs protected: a script's own metamethod on a parent table may raise an error.
int uploadValue(lua_State* L) {
    UploadCall* call = static_cast<UploadCall*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    LuaType* r = call->r;
    if (r->parent) {
        if (!call->host->pushTable(r)) return 0;
        pushKey(L, r);
        pushValue(L, r);
        lua_settable(L, -3);
    } else {
        pushKey(L, r);
        pushValue(L, r);
        lua_settable(L, LUA_GLOBALSINDEX);
    }
    if (isTableCode(r->type)) r->pending = false;
    return 0;
}

// The record behind a glue number, or null for a non-number, a number outside the list or a
// cleared entry.
LuaType* remapRecord(lua_State* L) {
    if (!scriptVariableRemap || lua_type(L, 1) != LUA_TNUMBER) return nullptr;
    double n = std::trunc(lua_tonumber(L, 1));
    if (!(n >= 0) || n >= static_cast<double>(scriptVariableRemap->size())) return nullptr;
    return (*scriptVariableRemap)[static_cast<size_t>(n)];
}

}  // namespace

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

// cGetFunc(n): the current value of the variable behind glue number n.
int luaCGetFunc(lua_State* L) {
    LuaType* r = remapRecord(L);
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

// cSetFunc(n, v): stores v into the variable behind glue number n, checking its type.
int luaCSetFunc(lua_State* L) {
    LuaType* r = remapRecord(L);
    if (!r) return 0;
    void* p = r->value.pointer;
    switch (r->type) {
        case LuaType::DOUBLE_VAR:
        case LuaType::FLOAT_VAR:
        case LuaType::INT_VAR:
        case LuaType::UNSIGNED_VAR: {
            if (lua_type(L, 2) != LUA_TNUMBER) {
                console()->write("Error, tried to set variable '" + r->name + "' to a bad type.");
                return 0;
            }
            double v = lua_tonumber(L, 2);
            if (r->type == LuaType::DOUBLE_VAR)
                *static_cast<double*>(p) = v;
            else if (r->type == LuaType::FLOAT_VAR)
                *static_cast<float*>(p) = luaNumberToFloat(v);
            else if (r->type == LuaType::INT_VAR)
                *static_cast<int*>(p) = luaNumberToInt(v);
            else
                *static_cast<unsigned int*>(p) = luaNumberToUnsigned(v);
            return 0;
        }
        case LuaType::BOOL_VAR:
            *static_cast<bool*>(p) = lua_toboolean(L, 2) != 0;
            return 0;
        case LuaType::STRING_VAR:
            if (lua_type(L, 2) == LUA_TSTRING) {
                size_t length = 0;
                const char* text = lua_tolstring(L, 2, &length);
                *static_cast<String*>(p) = String(std::string(text, length));
            } else if (lua_isnoneornil(L, 2)) {
                *static_cast<String*>(p) = String();
            }
            return 0;
        default:
            return 0;
    }
}

// ---- the add family -------------------------------------------------------------------

LuaType* Script::store(const LuaType& r, LuaType* parent) {
    SafeArray<LuaType>& list = parent ? parent->children : globals;
    list.pushBack(r);
    LuaType* stored = list.back();
    stored->parent = parent;
    upload(stored);
    return stored;
}

LuaType* Script::add(String name) {
    for (LuaType* r : globals)
        if (r && r->name == name) return r;
    return store(record(name, LuaType::TABLE, nullptr), nullptr);
}

LuaType* Script::add(String name, LuaType* parent) { return store(record(name, LuaType::TABLE, parent), parent); }

LuaType* Script::add(int index, LuaType* parent) {
    LuaType r = record("", LuaType::INT_TABLE, parent);
    r.intKey = index;
    return store(r, parent);
}

LuaType* Script::add(String name, LuaFunction fn, LuaType* parent) {
    // Marks the parent as a table; an integer-keyed table stays one, so that it keeps its key.
    if (parent && !isTableCode(parent->type)) parent->type = LuaType::TABLE;
    LuaType r = record(name, LuaType::FUNCTION, parent);
    r.value.function = fn;
    return store(r, parent);
}

LuaType* Script::add(String name, float* v) {
    return store(pointerRecord(name, LuaType::FLOAT_VAR, v, nullptr), nullptr);
}
LuaType* Script::add(String name, String* v) {
    return store(pointerRecord(name, LuaType::STRING_VAR, v, nullptr), nullptr);
}

LuaType* Script::add(String name, float* v, LuaType* parent) {
    return store(pointerRecord(name, LuaType::FLOAT_VAR, v, parent), parent);
}
LuaType* Script::add(String name, double* v, LuaType* parent) {
    return store(pointerRecord(name, LuaType::DOUBLE_VAR, v, parent), parent);
}
LuaType* Script::add(String name, int* v, LuaType* parent) {
    return store(pointerRecord(name, LuaType::INT_VAR, v, parent), parent);
}
LuaType* Script::add(String name, unsigned int* v, LuaType* parent) {
    return store(pointerRecord(name, LuaType::UNSIGNED_VAR, v, parent), parent);
}
LuaType* Script::add(String name, bool* v, LuaType* parent) {
    return store(pointerRecord(name, LuaType::BOOL_VAR, v, parent), parent);
}
LuaType* Script::add(String name, String* v, LuaType* parent) {
    return store(pointerRecord(name, LuaType::STRING_VAR, v, parent), parent);
}

LuaType* Script::add(String name, int c, LuaType* parent) {
    LuaType r = record(name, LuaType::INT, parent);
    r.value.integer = c;
    return store(r, parent);
}

LuaType* Script::add(String name, unsigned int c, LuaType* parent) {
    LuaType r = record(name, LuaType::UNSIGNED, parent);
    r.value.uinteger = c;
    return store(r, parent);
}

LuaType* Script::add(String name, bool c, LuaType* parent) {
    LuaType r = record(name, LuaType::BOOL, parent);
    r.value.boolean = c;
    return store(r, parent);
}

LuaType* Script::add(String name, String c, LuaType* parent) {
    LuaType r = record(name, LuaType::STRING, parent);
    r.text = c;
    return store(r, parent);
}

LuaType* Script::add(String name, const char* c, LuaType* parent) { return add(name, String(c), parent); }

LuaType* Script::add(String name, LuaFunction fn) {
    lua_pushcfunction(state, fn);
    lua_setglobal(state, name.c_str());
    return nullptr;
}

// ---- making records visible in Lua ----------------------------------------------------

bool Script::upload(LuaType* r) {
    r->remapIndex = static_cast<int>(variableRemap.size());
    variableRemap.pushBack(r);
    int top = lua_gettop(state);
    if (r->isPointer()) {
        bindVariablesToTable(r->parent, r->parent ? tablePath(r->parent) : String());
    } else if (r->type == LuaType::TABLE || r->type == LuaType::STRING || r->type == LuaType::FUNCTION ||
               r->type == LuaType::BOOL || r->type == LuaType::INT || r->type == LuaType::UNSIGNED ||
               (r->type == LuaType::INT_TABLE && r->parent)) {
        UploadCall call{this, r};
        lua_pushcfunction(state, uploadValue);
        lua_pushlightuserdata(state, &call);
        LuaOutcome uploaded = protectedCall(state, 1, 0);
        if (!uploaded) console()->write(uploaded.error);
    }
    lua_settop(state, top);
    return true;
}

bool Script::pushTable(LuaType* r) {
    std::vector<LuaType*> chain;
    for (LuaType* a = r->parent; a; a = a->parent) chain.push_back(a);
    bool first = true;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        LuaType* a = *it;
        if (!isTableCode(a->type) || a->pending || !lua_checkstack(state, 2)) return false;
        pushKey(state, a);
        lua_gettable(state, first ? LUA_GLOBALSINDEX : -2);
        first = false;
        if (!lua_istable(state, -1)) return false;
    }
    return true;
}

String Script::tablePath(LuaType* table) const {
    std::vector<LuaType*> chain;
    for (LuaType* a = table; a; a = a->parent) chain.push_back(a);
    String path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if ((*it)->type == LuaType::INT_TABLE)
            path += "[" + String((*it)->intKey) + "]";
        else
            path += "[" + luaQuote((*it)->name) + "]";
    }
    return path;
}

// The glue of one table: a new metatable whose __index/__newindex reach the bound names
// through cGetFunc/cSetFunc and defer everything else to the previous metatable, and whose
// __next walks the raw entries first, then the bound names.
bool Script::bindVariablesToTable(LuaType* parent, String path) {
    SafeArray<LuaType>& records = parent ? parent->children : globals;
    String chunk = "local t = getfenv()" + path + "\n";
    chunk +=
        "local cGetFunc, cSetFunc, rawnext, rawset = cGetFunc, cSetFunc, rawnext, rawset\n"
        "local old = getmetatable(t)\n"
        "local oldIndex, oldNewIndex\n"
        "if old then oldIndex = old.__index oldNewIndex = old.__newindex end\n"
        "local glue = {}\n";
    for (LuaType* r : records)
        if (r && r->isPointer()) chunk += "glue[" + luaQuote(r->name) + "] = " + String(r->remapIndex) + "\n";
    chunk +=
        "local index, newindex\n"
        "if oldIndex == nil then\n"
        "  index = function(t, k) local n = glue[k] if n then return cGetFunc(n) end end\n"
        "elseif type(oldIndex) == 'function' then\n"
        "  index = function(t, k) local n = glue[k] if n then return cGetFunc(n) end return oldIndex(t, k) end\n"
        "else\n"
        "  index = function(t, k) local n = glue[k] if n then return cGetFunc(n) end return oldIndex[k] end\n"
        "end\n"
        "if oldNewIndex == nil then\n"
        "  newindex = function(t, k, v) local n = glue[k] if n then cSetFunc(n, v) else rawset(t, k, v) end end\n"
        "elseif type(oldNewIndex) == 'function' then\n"
        "  newindex = function(t, k, v) local n = glue[k] if n then cSetFunc(n, v) else oldNewIndex(t, k, v) end end\n"
        "else\n"
        "  newindex = function(t, k, v) local n = glue[k] if n then cSetFunc(n, v) else oldNewIndex[k] = v end end\n"
        "end\n"
        "setmetatable(t, {\n"
        "  __index = index,\n"
        "  __newindex = newindex,\n"
        "  __next = function(t, i)\n"
        "    local x\n"
        "    if i ~= nil and glue[i] then x = rawnext(glue, i)\n"
        "    elseif rawnext(t, i) == nil then x = rawnext(glue)\n"
        "    else return rawnext(t, i) end\n"
        "    if x == nil then return nil end\n"
        "    return x, t[x]\n"
        "  end\n"
        "})\n";
    runRaw(chunk);
    return true;
}

// ---- removing, renaming, re-pointing ----------------------------------------------------

void Script::clearRemap(LuaType* r) {
    if (r->remapIndex >= 0 && static_cast<size_t>(r->remapIndex) < variableRemap.size() &&
        variableRemap[r->remapIndex] == r)
        variableRemap[r->remapIndex] = nullptr;
    for (LuaType* c : r->children)
        if (c) clearRemap(c);
}

bool Script::eraseFrom(SafeArray<LuaType>& list, LuaType* r) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == r) {
            clearRemap(r);
            list.erase(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

bool Script::remove(LuaType* r) {
    if (!r) return false;
    return eraseFrom(r->parent ? r->parent->children : globals, r);
}

bool Script::deleteGlobal(LuaType* r) {
    if (!r) return false;
    return eraseFrom(globals, r);
}

LuaType* Script::rename(LuaType* r, String newName) {
    syncFrom(nullptr);
    if (newName == r->name) {
        console()->write("ERROR: attemping to rename a variable to its original name");
        return r;
    }
    String from = "G[" + luaQuote(r->name) + "]";
    String to = "G[" + luaQuote(newName) + "]";
    if (!runRaw("local G = getfenv()\n" + to + " = {}\n" + to + " = " + from + "\n" + from + " = {}\n")) return nullptr;
    r->name = newName;
    syncTo(nullptr);
    return r;
}

void Script::change(LuaType* r, double* v) {
    r->value.pointer = v;
    r->type = LuaType::DOUBLE_VAR;
}

void Script::change(LuaType* r, float* v) {
    r->value.pointer = v;
    r->type = LuaType::FLOAT_VAR;
}

void Script::change(LuaType* r, bool* v) {
    r->value.pointer = v;
    r->type = LuaType::BOOL_VAR;
}

// Pushes the tables from the top-level record down to r's own table (r's on top). A table at
// an integer key is fetched by that key: its name is empty and would never reach it.
bool Script::pushOntoStack(LuaType* r) {
    syncTo(nullptr);
    if (lua_gettop(state) > 0) lua_pop(state, 1);
    std::vector<LuaType*> chain;
    for (LuaType* a = r; a; a = a->parent) chain.push_back(a);
    bool first = true;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!lua_checkstack(state, 2)) return false;
        pushKey(state, *it);
        lua_gettable(state, first ? LUA_GLOBALSINDEX : -2);
        first = false;
        if (!lua_istable(state, -1)) {
            console()->write("push onto stack error: bad type on '" + (*it)->name + "' " +
                             lua_typename(state, lua_type(state, -1)));
            return false;
        }
    }
    return true;
}
