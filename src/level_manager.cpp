// The set of loaded levels: making, showing, hiding and deleting levels, and
// reloading the current one.

#include "level.hpp"

bool reloadLevel() { return true; }
