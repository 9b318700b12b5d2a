#pragma once

// One constraint of an animated element (position, rotation or scale) as the
// level file stores it: the target's name and its record kind. The end of a
// load resolves it into an ObjectAddress that the element keeps beside it.

#include "HelperLibString.hpp"

struct ConstraintSlot {
    String targetName;
    int targetKind = 0;
};
