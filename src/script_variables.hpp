// Reading and writing the engine variable that a binding record points at, by the record's glue
// number: the glue's metamethods and cGetFunc and cSetFunc do it alike, a number refusing any
// other value with a console line.
#pragma once

#include <lua.hpp>

#include "LuaType.hpp"
#include "ScriptConsole.hpp"
#include "script.hpp"

// The record behind glue number n, or null for a number outside the variable list or a
// cleared entry.
inline LuaType* recordAt(lua_Integer n) {
    if (!scriptVariableRemap || n < 0 || static_cast<size_t>(n) >= scriptVariableRemap->size()) return nullptr;
    return (*scriptVariableRemap)[static_cast<size_t>(n)];
}

// Pushes the text of a string variable up to its first zero byte. The push may run the collector
// and so a script's finalizer, which may delete the variable's element: it pushes a copy.
[[gnu::noinline]] void pushStringVariable(lua_State* L, const String& variable);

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
