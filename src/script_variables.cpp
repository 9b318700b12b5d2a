// The conversions of a Lua number into a bound variable's type, and cGetFunc and cSetFunc, which
// reach a bound variable by its glue number from Lua.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "script_variables.hpp"

// A float takes the nearest float; beyond the largest float that is the largest float or
// infinity (written out because the plain conversion is undefined there).
float luaNumberToFloat(double v) {
    const double overflow = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
    if (std::isfinite(v) && std::fabs(v) > FLT_MAX) {
        float limit = std::fabs(v) >= overflow ? HUGE_VALF : FLT_MAX;
        return v < 0 ? -limit : limit;
    }
    return static_cast<float>(v);
}

int luaNumberToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

unsigned int luaNumberToUnsigned(double v) {
    int64_t wide;
    if (std::isnan(v))
        wide = 0;
    else if (v >= 9223372036854775808.0)
        wide = INT64_MAX;
    else if (v < -9223372036854775808.0)
        wide = INT64_MIN;
    else
        wide = static_cast<int64_t>(v);
    return static_cast<unsigned int>(static_cast<uint64_t>(wide));
}

namespace {

// The same for any number a script passes (fractions cut, NaN and infinities outside).
LuaType* remapped(double n) {
    n = std::trunc(n);
    if (!scriptVariableRemap || !(n >= 0) || n >= static_cast<double>(scriptVariableRemap->size())) return nullptr;
    return recordAt(static_cast<lua_Integer>(n));
}

// The record behind the glue number at index; null for a value that is not a number.
LuaType* gluedRecord(lua_State* L, int index) {
    return lua_type(L, index) == LUA_TNUMBER ? remapped(lua_tonumber(L, index)) : nullptr;
}

}  // namespace

[[gnu::noinline]] void pushStringVariable(lua_State* L, const String& variable) {
    const std::string text(variable.c_str());
    lua_pushlstring(L, text.data(), text.size());
}

// cGetFunc(n): the current value of the variable behind glue number n.
int luaCGetFunc(lua_State* L) { return pushVariable(L, gluedRecord(L, 1)); }

// cSetFunc(n, v): stores v into the variable behind glue number n, checking its type.
int luaCSetFunc(lua_State* L) {
    storeVariable(L, gluedRecord(L, 1), 2, lua_type(L, 2));
    return 0;
}
