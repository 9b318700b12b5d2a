// Arguments and results of Lua-facing C functions, and the host's small stack utilities.
#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "ScriptConsole.hpp"
#include "script.hpp"
#include "script_call.hpp"

namespace {

// Tables nested deeper than this are not read: a self-referencing or runaway structure must
// not recurse without end.
const size_t maxTableDepth = 100;
// Records one call may copy: a table shared at many places is copied at each of them, which a
// few levels of sharing make exponential, and a __next may never end.
const size_t maxArgumentRecords = size_t(1) << 18;

struct ArgsWalk {
    std::vector<const void*> open;  // the tables being read, outermost first
    size_t records = 0;
    bool reported = false;

    void report(const char* message) {
        if (!reported) console()->write(message);
        reported = true;
    }
};

void readTable(SafeArray<LuaType>* into, lua_State* L, ArgsWalk& walk);

// Fills r from the value on top of the stack, which stays there. A function is kept (as
// code 8) only inside tables.
void readValue(LuaType* r, lua_State* L, ArgsWalk& walk, bool inTable) {
    switch (lua_type(L, -1)) {
        case LUA_TNUMBER:
            r->type = LuaType::NUMBER;
            r->value.number = lua_tonumber(L, -1);
            break;
        case LUA_TSTRING:
            r->type = LuaType::STRING;
            r->text.assign(lua_tostring(L, -1));
            break;
        case LUA_TBOOLEAN:
            r->type = LuaType::BOOL;
            r->value.boolean = lua_toboolean(L, -1) != 0;
            break;
        case LUA_TTABLE: {
            const void* self = lua_topointer(L, -1);
            if (std::find(walk.open.begin(), walk.open.end(), self) != walk.open.end()) {
                walk.report("Error, a table argument contains itself");
                break;
            }
            if (walk.open.size() >= maxTableDepth || walk.records >= maxArgumentRecords || !lua_checkstack(L, 6)) {
                walk.report("Error, a table argument is nested too deeply");
                break;
            }
            r->type = LuaType::TABLE;
            walk.open.push_back(self);
            readTable(&r->children, L, walk);
            walk.open.pop_back();
            break;
        }
        case LUA_TFUNCTION:
            if (inTable) {
                r->type = LuaType::FUNCTION;
                r->value.function = nullptr;
            }
            break;
        default:
            break;
    }
}

// One child per entry of the table on top of the stack, in the order next gives them.
void readTable(SafeArray<LuaType>* into, lua_State* L, ArgsWalk& walk) {
    int table = lua_gettop(L);
    lua_pushnil(L);
    while (Script::next(table, L)) {
        if (++walk.records > maxArgumentRecords) {
            walk.report("Error, a table argument is nested too deeply");
            lua_pop(L, 2);
            break;
        }
        // A fresh record, owned by the list (pushBack would copy a temporary into it). Room for a
        // few at the first: most argument tables are small (vectors, corners, options).
        if (into->empty()) into->reserve(4);
        LuaType* r = new LuaType();
        into->push_back(r);
        int keyType = lua_type(L, -2);
        if (keyType == LUA_TSTRING) {
            r->name.assign(lua_tostring(L, -2));
            readValue(r, L, walk, true);
        } else if (keyType == LUA_TNUMBER) {
            // lua_tonumber leaves the key as it is: the iteration needs it unchanged.
            r->intKey = luaNumberToInt(lua_tonumber(L, -2));
            readValue(r, L, walk, true);
        }
        lua_pop(L, 1);
    }
}

}  // namespace

LuaArgs::LuaArgs(LuaArgs&& other) noexcept { takeFrom(other); }

LuaArgs& LuaArgs::operator=(LuaArgs&& other) noexcept {
    if (&other != this) {
        clear();
        takeFrom(other);
    }
    return *this;
}

// Expects this to be empty; leaves other empty.
void LuaArgs::takeFrom(LuaArgs& other) noexcept {
    if (other.records != other.inlineRecords()) {
        records = other.records;
        count = other.count;
        other.records = other.inlineRecords();
        other.count = 0;
        return;
    }
    for (; count < other.count; ++count) new (records + count) LuaType(std::move(other.records[count]));
    other.clear();
}

namespace {

// Arguments first to last of the stack into args, whose element i is argument i + 1 and which
// holds one record per argument; the stack is empty afterwards.
void readArguments(lua_State* L, LuaArgs& args, int first) {
    ArgsWalk walk;
    // From the last argument to the first, each read as the top of the stack. Plain values
    // are read where they lie; the stack is cut down only for a table.
    for (int a = static_cast<int>(args.size()); a >= first; --a) {
        LuaType& r = args[a - 1];
        const int type = lua_type(L, a);
        if (type == LUA_TNUMBER) {  // the usual argument, tested first
            r.type = LuaType::NUMBER;
            r.value.number = lua_tonumber(L, a);
            continue;
        }
        switch (type) {
            case LUA_TSTRING:
                r.type = LuaType::STRING;
                r.text.assign(lua_tostring(L, a));
                break;
            case LUA_TBOOLEAN:
                r.type = LuaType::BOOL;
                r.value.boolean = lua_toboolean(L, a) != 0;
                break;
            case LUA_TTABLE:
                lua_settop(L, a);
                readValue(&r, L, walk, false);
                break;
            default:
                break;
        }
    }
    lua_settop(L, 0);
}

int nameField(lua_State* L) {
    lua_getfield(L, 1, "name");
    return 1;
}

}  // namespace

LuaArgs Script::getArgs(lua_State* L) {
    LuaArgs args(static_cast<size_t>(lua_gettop(L)));
    readArguments(L, args, 1);
    return args;
}

LuaArgs Script::getMethodArgs(lua_State* L) {
    if (lua_gettop(L) < 1 || lua_type(L, 1) != LUA_TTABLE) return getArgs(L);
    LuaArgs args(static_cast<size_t>(lua_gettop(L)));
    LuaType& self = args[0];
    self.type = LuaType::TABLE;
    // The name through the table's own lookup (a bound field's getter), in protected mode as
    // Script::next steps a table.
    lua_pushcfunction(L, nameField);
    lua_pushvalue(L, 1);
    LuaOutcome looked = protectedCall(L, 1, 1);
    if (!looked) {
        console()->write(looked.error);
    } else {
        if (lua_type(L, -1) == LUA_TSTRING) {
            LuaType* name = new LuaType();
            self.children.push_back(name);
            name->name.assign("name");
            name->type = LuaType::STRING;
            name->text.assign(lua_tostring(L, -1));
        }
        lua_pop(L, 1);
    }
    readArguments(L, args, 2);
    return args;
}

namespace {

bool argumentIs(const LuaType& argument, char letter) {
    switch (letter) {
        case 't':
            return argument.type == LuaType::TABLE;
        case 's':
            return argument.type == LuaType::STRING;
        case 'n':
            return argument.type == LuaType::NUMBER;
        case 'b':
            return argument.type == LuaType::BOOL;
        default:
            return true;
    }
}

bool refuse(const char* line) {
    if (line) console()->write(line);
    return false;
}

}  // namespace

bool checkArgs(const LuaArgs& args, const char* types, const char* countLine, const char* typeLine) {
    const size_t count = std::strlen(types);
    if (args.size() != count) return refuse(countLine);
    for (size_t i = 0; i < count; ++i)
        if (!argumentIs(args[i], types[i])) return refuse(typeLine);
    return true;
}

const LuaType* singleTextArgument(const LuaArgs& args) {
    return checkArgs(args, "s", "Error, incorrect arguments", "Error, incorrect arguments, bad type") ? &args[0]
                                                                                                      : nullptr;
}

bool holdsZeroByte(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TSTRING) return false;
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return std::memchr(text, '\0', length) != nullptr;
}

void Script::getArgsTable(SafeArray<LuaType>* into, lua_State* L) {
    ArgsWalk walk;
    walk.open.push_back(lua_topointer(L, -1));
    readTable(into, L, walk);
}

namespace {

int nextOrNothing(lua_State* L) {
    if (lua_next(L, 1)) return 2;
    return 0;
}

// lua_next, which raises an error for a key the table does not hold: such a key can only come
// from a __next (one that then took itself away), and is stepped in protected mode.
int rawNext(int index, lua_State* L) {
    bool held = lua_isnil(L, -1);
    if (!held) {
        lua_pushvalue(L, -1);
        lua_rawget(L, index);
        held = !lua_isnil(L, -1);
        lua_pop(L, 1);
    }
    if (held) return lua_next(L, index);
    lua_pushcfunction(L, nextOrNothing);
    lua_pushvalue(L, index);
    lua_pushvalue(L, -3);
    LuaOutcome stepped = protectedCall(L, 2, 2);
    if (!stepped) {
        console()->write(stepped.error);
        lua_pop(L, 1);
        return 0;
    }
    // key, next key, value
    lua_remove(L, -3);
    if (!lua_isnil(L, -2)) return 1;
    lua_pop(L, 2);
    return 0;
}

}  // namespace

int Script::next(int index, lua_State* L) {
    if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
    if (!lua_getmetatable(L, index)) return rawNext(index, L);
    lua_pushliteral(L, "__next");
    lua_rawget(L, -2);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 2);
        return rawNext(index, L);
    }
    // key, metatable, __next
    lua_pushvalue(L, index);
    lua_pushvalue(L, -4);
    LuaOutcome called = protectedCall(L, 2, 2);
    if (!called) {
        console()->write(called.error);
        lua_pop(L, 2);
        return 0;
    }
    // key, metatable, next key, value. A nil key ends the walk as it ends Lua's own next.
    lua_remove(L, -3);
    lua_remove(L, -3);
    if (!lua_isnil(L, -2) && !lua_isnil(L, -1)) return 1;
    lua_pop(L, 2);
    return 0;
}

// ---- results ------------------------------------------------------------------------

void Script::resultTable(lua_State* L) { lua_newtable(L); }
void Script::result(lua_State* L, String v) { lua_pushstring(L, v.c_str()); }
void Script::result(lua_State* L, const char* v) { lua_pushstring(L, v ? v : ""); }

void Script::result(lua_State* L, String key, float v) {
    lua_pushstring(L, key.c_str());
    lua_pushnumber(L, v);
    lua_settable(L, -3);
}

void Script::result(lua_State* L, String key, LuaFunction fn) {
    lua_pushstring(L, key.c_str());
    lua_pushcfunction(L, fn);
    lua_settable(L, -3);
}

void Script::result(lua_State* L, int index, String v) {
    lua_pushnumber(L, index);
    lua_pushstring(L, v.c_str());
    lua_settable(L, -3);
}

void Script::resultStartTable(lua_State* L, String key) {
    lua_pushstring(L, key.c_str());
    lua_newtable(L);
}

void Script::resultEndTable(lua_State* L) { lua_settable(L, -3); }

// ---- stack utilities --------------------------------------------------------------------

void Script::arg(const char* text) { lua_pushstring(state, text ? text : ""); }
void Script::arg(String& text) { lua_pushstring(state, text.c_str()); }

// Only calls without arguments are possible: the stack is emptied before the function is
// pushed, so argumentCount is not used.
bool Script::call(String name, int argumentCount, int resultCount) {
    lua_settop(state, 0);
    lua_getglobal(state, name.c_str());
    LuaOutcome called = protectedCall(state, 0, resultCount);
    if (!called) console()->write(called.error);
    return bool(called);
}

LuaType* Script::searchGlobal(void* address, SafeArray<LuaType>* records) { return nullptr; }
