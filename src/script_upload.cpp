// Binding engine variables, constants and C functions to Lua: the add family, making records
// visible in Lua, publications of several fields at once, and removing, renaming and
// re-pointing records. The glue itself is in script_glue.cpp.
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

// ---- publications ---------------------------------------------------------------------------

void Script::glueNow(LuaType* parent) {
    bindVariablesToTable(parent);
    dropDueGlue(parent);
}

void Script::glueLater(LuaType* parent) {
    if (!glueDue(parent)) dueGlue.push_back(parent);
}

bool Script::glueDue(const LuaType* parent) const {
    return std::find(dueGlue.begin(), dueGlue.end(), parent) != dueGlue.end();
}

void Script::dropDueGlue(const LuaType* parent) {
    auto found = std::find(dueGlue.begin(), dueGlue.end(), parent);
    if (found != dueGlue.end()) dueGlue.erase(found);
}

void Script::beginPublishing() { ++publishing; }

namespace {

struct DueGlue {
    Script* host;
    const std::vector<LuaType*>* tables;
};

int bindDueGlue(lua_State* L) {
    const DueGlue* due = static_cast<const DueGlue*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    for (LuaType* table : *due->tables) due->host->bindVariablesToTable(table);
    return 0;
}

}  // namespace

void Script::endPublishing() {
    if (publishing == 0 || --publishing > 0) return;
    std::vector<LuaType*> due;
    due.swap(dueGlue);
    if (!due.empty()) {
        // Protected: the glue needs Lua memory, and a batch ends in its destructor, which no Lua
        // error may leave. Once the heap has run out, the tables not yet glued stay without glue.
        const int top = lua_gettop(state);
        DueGlue job{this, &due};
        pushSharedFunction(state, bindDueGlue);
        lua_pushlightuserdata(state, &job);
        LuaOutcome bound = protectedCall(state, 1, 0);
        if (!bound) console()->write(bound.error);
        lua_settop(state, top);
    }
    // The list's room is kept for the next publication, which would otherwise grow it anew.
    if (dueGlue.empty()) {
        due.clear();
        dueGlue.swap(due);
    }
    publishedTablesMayHaveChanged();
}

void Script::rememberPublishedTable(const LuaType* table, int index) {
    if (!publishing) return;
    if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(state) + index + 1;
    if (publishedTables == LUA_NOREF) {
        lua_createtable(state, 8, 0);  // an element's table and its few sub-tables
        publishedTables = luaL_ref(state, LUA_REGISTRYINDEX);
    }
    // Listed first: a slot that Lua could not fill reads nil, and a filled one is always emptied.
    publishedRecords.push_back(table);
    lua_rawgeti(state, LUA_REGISTRYINDEX, publishedTables);
    lua_pushvalue(state, index);
    lua_rawseti(state, -2, static_cast<int>(publishedRecords.size()));
    lua_pop(state, 1);
}

bool Script::pushPublishedTable(const LuaType* table) {
    // From the latest: a record remembered again holds its newer table.
    auto found = std::find(publishedRecords.rbegin(), publishedRecords.rend(), table);
    if (found == publishedRecords.rend()) return false;
    lua_rawgeti(state, LUA_REGISTRYINDEX, publishedTables);
    lua_rawgeti(state, -1, static_cast<int>(publishedRecords.rend() - found));
    lua_remove(state, -2);
    if (lua_istable(state, -1)) return true;
    lua_pop(state, 1);
    return false;
}

void Script::publishedTablesMayHaveChanged() {
    if (publishedRecords.empty() || !state) return;
    // The slots are emptied rather than the table made anew, so that it keeps no table alive.
    lua_rawgeti(state, LUA_REGISTRYINDEX, publishedTables);
    for (size_t slot = 1; slot <= publishedRecords.size(); ++slot) {
        lua_pushnil(state);
        lua_rawseti(state, -2, static_cast<int>(slot));
    }
    lua_pop(state, 1);
    publishedRecords.clear();
}

// ---- removing, renaming, re-pointing ----------------------------------------------------

void Script::forget(LuaType* r) {
    if (r->remapIndex >= 0 && static_cast<size_t>(r->remapIndex) < variableRemap.size() &&
        variableRemap[r->remapIndex] == r) {
        variableRemap[r->remapIndex] = nullptr;
        if (r->isPointer()) addresses.erase(r);
    }
    if (!dueGlue.empty()) dropDueGlue(r);
    for (LuaType* c : r->children)
        if (c) forget(c);
}

namespace {

// r's index in list, or list.size() when it is not there. The slot r remembers is tried first;
// after a search every record of the list remembers its own, so that removing many records one
// by one searches once. Reads r: for a record known to be alive.
size_t slotOf(const SafeArray<LuaType>& list, const LuaType* r) {
    if (r->slot < list.size() && list[r->slot] == r) return r->slot;
    size_t found = list.size();
    for (size_t i = 0; i < list.size(); ++i)
        if (LuaType* c = list[i]) {
            c->slot = static_cast<unsigned>(i);
            if (c == r) found = i;
        }
    return found;
}

// Closes list's null slots, keeping the order of the records.
void compact(SafeArray<LuaType>& list, unsigned& holes) {
    size_t kept = 0;
    for (LuaType* r : list)
        if (r) {
            r->slot = static_cast<unsigned>(kept);
            list[kept++] = r;
        }
    list.resize(kept);
    holes = 0;
}

}  // namespace

bool Script::eraseFrom(SafeArray<LuaType>& list, unsigned& holes, size_t at) {
    LuaType* r = at < list.size() ? list[at] : nullptr;
    if (!r) return false;
    forget(r);
    // A later record could take r's address: the tables of the publication are found anew.
    publishedTablesMayHaveChanged();
    // The slot stays, empty, so that the records after it keep their places; the list closes up
    // once half of it is empty, and at once behind its last record.
    delete r;
    list[at] = nullptr;
    ++holes;
    while (!list.empty() && !list.back()) {
        list.pop_back();
        --holes;
    }
    if (holes > list.size() / 2) compact(list, holes);
    return true;
}

bool Script::remove(LuaType* r) {
    if (!r) return false;
    SafeArray<LuaType>& list = r->parent ? r->parent->children : globals;
    return eraseFrom(list, r->parent ? r->parent->holes : globalHoles, slotOf(list, r));
}

bool Script::deleteGlobal(LuaType* r) {
    // r may be a record that is gone already: it is only compared.
    if (!r) return false;
    return eraseFrom(globals, globalHoles, std::find(globals.begin(), globals.end(), r) - globals.begin());
}

void Script::removeBindingsInto(LuaType* table, const void* element, size_t size) {
    if (!table) return;
    std::vector<LuaType*> bound;
    bound.reserve(64);  // an element's fields at once, rather than grown through every size below
    addresses.collect(element, size, bound);
    std::vector<LuaType*> entries;
    // The fields of one table below table lead to the same entry (a field of table itself is one).
    const LuaType* lastParent = nullptr;
    for (LuaType* r : bound) {
        if (r->parent == lastParent && r->parent != table) continue;
        lastParent = r->parent;
        LuaType* entry = r;
        while (entry && entry->parent != table) entry = entry->parent;
        if (entry && std::find(entries.begin(), entries.end(), entry) == entries.end()) entries.push_back(entry);
    }
    for (LuaType* entry : entries) remove(entry);
}

void Script::removeEveryBindingInto(const void* element, size_t size) {
    // One at a time: a record may bind below another that goes with it.
    for (std::vector<LuaType*> bound;; bound.clear()) {
        addresses.collect(element, size, bound);
        if (bound.empty() || !remove(bound.front())) return;
    }
}

namespace {

struct RenameCall {
    const String* from;
    const String* to;
};

// G[to] = {}, G[to] = G[from], G[from] = {}, as ordinary assignments. Runs protected: the global
// table's metamethods may raise an error.
int renameGlobal(lua_State* L) {
    RenameCall* call = static_cast<RenameCall*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    const String& from = *call->from;
    const String& to = *call->to;
    lua_pushlstring(L, to.data(), to.size());
    lua_newtable(L);
    lua_settable(L, LUA_GLOBALSINDEX);
    lua_pushlstring(L, to.data(), to.size());
    lua_pushlstring(L, from.data(), from.size());
    lua_gettable(L, LUA_GLOBALSINDEX);
    lua_settable(L, LUA_GLOBALSINDEX);
    lua_pushlstring(L, from.data(), from.size());
    lua_newtable(L);
    lua_settable(L, LUA_GLOBALSINDEX);
    return 0;
}

}  // namespace

LuaType* Script::rename(LuaType* r, String newName) {
    syncFrom(nullptr);
    if (newName == r->name) {
        console()->write("ERROR: attemping to rename a variable to its original name");
        return r;
    }
    publishedTablesMayHaveChanged();
    int top = lua_gettop(state);
    RenameCall call{&r->name, &newName};
    lua_pushcfunction(state, renameGlobal);
    lua_pushlightuserdata(state, &call);
    LuaOutcome renamed = protectedCall(state, 1, 0);
    lua_settop(state, top);
    if (!renamed) {
        console()->write(renamed.error);
        return nullptr;
    }
    r->name = std::move(newName);
    syncTo(nullptr);
    return r;
}

// Points the record at another variable; the glue maps its name to the record already.
void Script::change(LuaType* r, double* v) { repoint(r, v, LuaType::DOUBLE_VAR); }
void Script::change(LuaType* r, float* v) { repoint(r, v, LuaType::FLOAT_VAR); }
void Script::change(LuaType* r, bool* v) { repoint(r, v, LuaType::BOOL_VAR); }

void Script::repoint(LuaType* r, void* variable, int type) {
    const bool indexed = r->remapIndex >= 0 && static_cast<size_t>(r->remapIndex) < variableRemap.size() &&
                         variableRemap[r->remapIndex] == r;
    if (indexed && r->isPointer()) addresses.erase(r);
    r->value.pointer = variable;
    r->type = type;
    if (indexed) addresses.insert(r);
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
