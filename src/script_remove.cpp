// Removing binding records (and every record that binds into an element's memory), renaming a
// global table, and pointing a record at another variable.
#include <algorithm>
#include <vector>

#include "ScriptConsole.hpp"
#include "script.hpp"
#include "script_call.hpp"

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
