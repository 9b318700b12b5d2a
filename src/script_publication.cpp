// Publications of several fields as one (GlueBatch): the glue that waits for the outermost batch's
// end, and the Lua tables the publication made, kept so that they are not looked up by path again.
#include <algorithm>
#include <vector>

#include "ScriptConsole.hpp"
#include "script.hpp"
#include "script_call.hpp"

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
