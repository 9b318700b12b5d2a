#pragma once

// What the Lua methods of the panel kinds share: the scissor method's
// arguments and the report of a table without a name.

#include "LuaType.hpp"
#include "screenLayout.hpp"
#include "script.hpp"

// The arguments of scissor(self, x, y, width, height), checked in the panels'
// order, each failure with its console line: the count, self not a table, the
// first of the four that is no number. True with name and rect filled.
bool scissorArguments(const LuaArgs& args, String& name, ScissorRect& rect);

// "panel error (internal): no name given" on the console, then a Lua error
// carrying message, or no message at all for null.
[[noreturn]] void panelWithoutName(lua_State* L, const char* message);
