#pragma once

// How a material moves one layer of texture coordinates: an offset, a scale
// and a third vector that is neither published to Lua nor saved. Meshes keep
// the last one they applied to compare against.

#include "Types.hpp"

struct UvTransform {
    FloatVector2d pos;
    FloatVector2d scale{1, 1};
    FloatVector2d extra;
};

inline bool operator==(const UvTransform& a, const UvTransform& b) {
    return a.pos == b.pos && a.scale == b.scale && a.extra == b.extra;
}
inline bool operator!=(const UvTransform& a, const UvTransform& b) { return !(a == b); }
