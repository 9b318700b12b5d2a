// Binding engine variables, constants and C functions to Lua: the add family and making records
// visible in Lua. Publications of several fields at once are in script_publication.cpp, removing,
// renaming and re-pointing records in script_remove.cpp, the glue in script_glue.cpp.
#include <algorithm>
#include <memory>
#include <vector>

#include "ScriptConsole.hpp"
#include "script.hpp"
#include "script_call.hpp"

namespace {

// Made where it is kept: a record is too large to build aside and move in.
std::unique_ptr<LuaType> record(String&& name, int type) {
    std::unique_ptr<LuaType> r(new LuaType);
    r->name = std::move(name);
    r->type = type;
    return r;
}

std::unique_ptr<LuaType> pointerRecord(String&& name, int type, void* variable) {
    std::unique_ptr<LuaType> r = record(std::move(name), type);
    r->value.pointer = variable;
    return r;
}

bool isTableCode(int code) { return code == LuaType::TABLE || code == LuaType::INT_TABLE; }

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
            pushSharedFunction(L, r->value.function);
            break;
        default:
            lua_newtable(L);
            break;
    }
}

// Replaces the key on top with t[key], as lua_gettable does; false when a metamethod may
// have run on the way.
bool fetch(lua_State* L, int t) {
    lua_pushvalue(L, -1);
    lua_rawget(L, t);
    if (!lua_isnil(L, -1)) {
        lua_remove(L, -2);
        return true;
    }
    lua_pop(L, 1);
    const bool plain = !lua_getmetatable(L, t);
    if (!plain) lua_pop(L, 1);
    lua_gettable(L, t);
    return plain;
}

// Whether a record's name is bound by pointer among the records of a table.
bool boundAmong(const SafeArray<LuaType>& records, const String& name) {
    for (const LuaType* r : records)
        if (r && r->isPointer() && r->name == name) return true;
    return false;
}

// Sets the field that r stands for into the table at parent (on top of the stack), as an
// ordinary assignment; a new table is kept for the rest of an open publication when the
// assignment was a raw one.
void assign(lua_State* L, Script* host, LuaType* r, int parent) {
    // Without a metatable the assignment is a raw one and runs no script code.
    const bool plain = !lua_getmetatable(L, parent);
    if (!plain) lua_pop(L, 1);
    pushValue(L, r);
    pushRecordKey(L, r);
    lua_pushvalue(L, parent + 1);
    lua_settable(L, parent);
    if (!plain) host->publishedTablesMayHaveChanged();
    if (isTableCode(r->type)) {
        r->pending = false;
        if (plain) host->rememberPublishedTable(r, parent + 1);
    }
    lua_settop(L, parent - 1);
}

struct UploadCall {
    Script* host;
    LuaType* r;
};

// Runs protected: a script's own metamethod on the parent table may raise an error.
int uploadValue(lua_State* L) {
    UploadCall* call = static_cast<UploadCall*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    LuaType* r = call->r;
    if (r->parent) {
        if (!call->host->pushTable(r)) return 0;
    } else {
        lua_pushvalue(L, LUA_GLOBALSINDEX);
    }
    assign(L, call->host, r, lua_gettop(L));
    return 0;
}

}  // namespace

void pushRegistryTable(lua_State* L, const void* key, bool weakValues) {
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    if (weakValues) {
        lua_createtable(L, 0, 1);
        lua_pushliteral(L, "v");
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
    }
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

void pushSharedFunction(lua_State* L, LuaFunction fn) {
    static const char cacheKey = 0;  // its address keys the cache in the registry
    pushRegistryTable(L, &cacheKey);
    lua_pushlightuserdata(L, reinterpret_cast<void*>(fn));
    lua_rawget(L, -2);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_pushcfunction(L, fn);
        lua_pushlightuserdata(L, reinterpret_cast<void*>(fn));
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
    }
    lua_remove(L, -2);
}

void pushRecordKey(lua_State* L, const LuaType* r) {
    if (r->type == LuaType::INT_TABLE)
        lua_pushinteger(L, r->intKey);
    else
        lua_pushlstring(L, r->name.data(), r->name.size());
}

// ---- the add family -------------------------------------------------------------------

LuaType* Script::store(std::unique_ptr<LuaType> r, LuaType* parent) {
    SafeArray<LuaType>& list = parent ? parent->children : globals;
    r->parent = parent;
    if (list.capacity() == 0) list.reserve(4);
    list.push_back(r.get());
    LuaType* stored = r.release();
    upload(stored);
    return stored;
}

LuaType* Script::add(String name) {
    for (LuaType* r : globals)
        if (r && r->name == name) return r;
    return store(record(std::move(name), LuaType::TABLE), nullptr);
}

LuaType* Script::add(String name, LuaType* parent) { return store(record(std::move(name), LuaType::TABLE), parent); }

LuaType* Script::add(int index, LuaType* parent) {
    std::unique_ptr<LuaType> r = record(String(), LuaType::INT_TABLE);
    r->intKey = index;
    return store(std::move(r), parent);
}

LuaType* Script::add(String name, LuaFunction fn, LuaType* parent) {
    // Marks the parent as a table; an integer-keyed table stays one, so that it keeps its key.
    if (parent && !isTableCode(parent->type)) parent->type = LuaType::TABLE;
    std::unique_ptr<LuaType> r = record(std::move(name), LuaType::FUNCTION);
    r->value.function = fn;
    return store(std::move(r), parent);
}

LuaType* Script::add(String name, float* v) {
    return store(pointerRecord(std::move(name), LuaType::FLOAT_VAR, v), nullptr);
}
LuaType* Script::add(String name, String* v) {
    return store(pointerRecord(std::move(name), LuaType::STRING_VAR, v), nullptr);
}

LuaType* Script::add(String name, float* v, LuaType* parent) {
    return store(pointerRecord(std::move(name), LuaType::FLOAT_VAR, v), parent);
}
LuaType* Script::add(String name, double* v, LuaType* parent) {
    return store(pointerRecord(std::move(name), LuaType::DOUBLE_VAR, v), parent);
}
LuaType* Script::add(String name, int* v, LuaType* parent) {
    return store(pointerRecord(std::move(name), LuaType::INT_VAR, v), parent);
}
LuaType* Script::add(String name, unsigned int* v, LuaType* parent) {
    return store(pointerRecord(std::move(name), LuaType::UNSIGNED_VAR, v), parent);
}
LuaType* Script::add(String name, bool* v, LuaType* parent) {
    return store(pointerRecord(std::move(name), LuaType::BOOL_VAR, v), parent);
}
LuaType* Script::add(String name, String* v, LuaType* parent) {
    return store(pointerRecord(std::move(name), LuaType::STRING_VAR, v), parent);
}

LuaType* Script::add(String name, int c, LuaType* parent) {
    std::unique_ptr<LuaType> r = record(std::move(name), LuaType::INT);
    r->value.integer = c;
    return store(std::move(r), parent);
}

LuaType* Script::add(String name, unsigned int c, LuaType* parent) {
    std::unique_ptr<LuaType> r = record(std::move(name), LuaType::UNSIGNED);
    r->value.uinteger = c;
    return store(std::move(r), parent);
}

LuaType* Script::add(String name, bool c, LuaType* parent) {
    std::unique_ptr<LuaType> r = record(std::move(name), LuaType::BOOL);
    r->value.boolean = c;
    return store(std::move(r), parent);
}

LuaType* Script::add(String name, String c, LuaType* parent) {
    std::unique_ptr<LuaType> r = record(std::move(name), LuaType::STRING);
    r->text = std::move(c);
    return store(std::move(r), parent);
}

LuaType* Script::add(String name, const char* c, LuaType* parent) { return add(std::move(name), String(c), parent); }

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
        addresses.insert(r);
        if (publishing)
            glueLater(r->parent);
        else
            glueNow(r->parent);
    } else if (r->type == LuaType::TABLE || r->type == LuaType::STRING || r->type == LuaType::FUNCTION ||
               r->type == LuaType::BOOL || r->type == LuaType::INT || r->type == LuaType::UNSIGNED ||
               (r->type == LuaType::INT_TABLE && r->parent)) {
        // A name already bound is assigned through the glue, which must exist by then.
        if (glueDue(r->parent) && boundAmong(r->parent ? r->parent->children : globals, r->name)) glueNow(r->parent);
        // Into a table without a metatable, reached without one, nothing can run or fail.
        if (r->parent && (pushPublishedTable(r->parent) || pushRawPath(r->parent))) {
            if (!lua_getmetatable(state, -1)) {
                assign(state, this, r, lua_gettop(state));
                lua_settop(state, top);
                return true;
            }
            lua_settop(state, top);
        }
        UploadCall call{this, r};
        pushSharedFunction(state, uploadValue);
        lua_pushlightuserdata(state, &call);
        LuaOutcome uploaded = protectedCall(state, 1, 0);
        if (!uploaded) console()->write(uploaded.error);
    }
    lua_settop(state, top);
    return true;
}

bool Script::pushTable(LuaType* r) {
    if (!r->parent || pushPublishedTable(r->parent)) return true;
    int from = LUA_GLOBALSINDEX;
    for (int up = r->parent->depth(); up >= 0; --up) {
        const LuaType* a = r->parent->ancestor(up);
        if (!isTableCode(a->type) || a->pending || !lua_checkstack(state, 3)) return false;
        pushRecordKey(state, a);
        if (!fetch(state, from)) publishedTablesMayHaveChanged();
        if (!lua_istable(state, -1)) return false;
        from = lua_gettop(state);
    }
    return true;
}

bool Script::pushRawPath(const LuaType* table) {
    const int top = lua_gettop(state);
    int from = LUA_GLOBALSINDEX;
    for (int up = table->depth(); up >= 0; --up) {
        const LuaType* a = table->ancestor(up);
        if (!isTableCode(a->type) || a->pending || !lua_checkstack(state, 2)) break;
        pushRecordKey(state, a);
        lua_rawget(state, from);
        if (!lua_istable(state, -1)) break;
        if (up == 0) {
            lua_insert(state, top + 1);
            lua_settop(state, top + 1);
            return true;
        }
        from = lua_gettop(state);
    }
    lua_settop(state, top);
    return false;
}

// Pushes the tables from the top-level record down to r's own table (r's on top). A table at
// an integer key is fetched by that key: its name is empty and would never reach it.
bool Script::pushOntoStack(LuaType* r) {
    syncTo(nullptr);
    if (lua_gettop(state) > 0) lua_pop(state, 1);
    bool first = true;
    for (int up = r->depth(); up >= 0; --up) {
        const LuaType* a = r->ancestor(up);
        if (!lua_checkstack(state, 2)) return false;
        pushRecordKey(state, a);
        lua_gettable(state, first ? LUA_GLOBALSINDEX : -2);
        first = false;
        if (!lua_istable(state, -1)) {
            console()->write("push onto stack error: bad type on '" + a->name + "' " +
                             lua_typename(state, lua_type(state, -1)));
            return false;
        }
    }
    return true;
}
