#pragma once

// The engine's Lua table os, which replaces the standard Lua os library
// (only os.clock carries over).

#include "HelperLibString.hpp"

// os.name: the platform word from program start.
extern String osName;
// os.version: the system's version text, set by osScriptInit; empty when unknown.
extern String osVersion;

// Registers the Lua table os; returns true.
bool osScriptInit();

// The system version text of this platform (the kernel release), or "".
String systemVersionText();
