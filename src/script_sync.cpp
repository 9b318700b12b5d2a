// The sync switch and hooks. Bound variables are live through the glue, so there is nothing
// to copy between the engine and Lua; the hooks stay so that callers keep one shape.
#include "script.hpp"

void Script::enableSync() { sync = true; }
void Script::disableSync() { sync = false; }

bool Script::syncTo(SafeArray<LuaType>* records) { return true; }
bool Script::syncFrom(SafeArray<LuaType>* records) { return true; }
