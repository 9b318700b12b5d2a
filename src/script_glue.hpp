// The variable glue's metamethods (script_glue.cpp) and what the glue of one table keeps for them,
// which Script::bindVariablesToTable sets on a table (script_bind.cpp).
#pragma once

#include <lua.hpp>

// __index and __newindex are C closures whose upvalues are the table's glue keys (below) and what
// the table's __index (or __newindex) was before. The glue map takes each bound name to its glue
// number less the table's first, so the tables of the elements of a kind, whose fields lie alike
// in the variable list, share one map and one key index. __next is one function without upvalues
// for every table; it finds the map through the table's __index. A previous metamethod that is
// itself glue of this kind is followed here, in a loop, rather than called: a table bound field by
// field holds a chain of glues as long as its fields, and nested calls that deep would run out of
// C stack.

struct KeyIndex;  // the bound names of a glue map by the address of their text

// The slots of a glue holder: the table that keeps a glue map and, once a lookup needed it, its
// key index together. The glue keys of every table using them have it as their environment, so
// both live as long as the closures do (the map keeps the names, and so the addresses, the index
// holds).
enum HolderSlot { holderIndex = 1, holderMap = 2 };

// A table's glue keys: the key index it shares and its first glue number. A full userdata whose
// environment is the index's holder (below), so that the index lives as long as the closures do.
struct GlueKeys {
    const KeyIndex* index;  // null until the first lookup takes it from the holder
    lua_Integer base;
};

// __index(t, k): a bound name reads its variable; any other goes where it went before.
int glueIndex(lua_State* L);
// __newindex(t, k, v): a bound name writes its variable; any other goes where it went before,
// or into the table itself.
int glueNewIndex(lua_State* L);
// __next(t, i): the raw entries of t first, then the bound names in the glue map's own order,
// each with its value as t gives it; nil after the last bound name.
int glueNext(lua_State* L);
