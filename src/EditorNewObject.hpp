#pragma once

// The new-object menu: window "new" (ctrl-n) lists the things it adds, and
// one key adds one (c a cube, s a spotlight, l a point light, g a grid) and
// closes the menu; ctrl-x closes it without adding anything. Closing itself
// leaves "new" the active window, so the next ctrl-n closes it in the state
// machine and a further one opens the menu again.

#include "ObjectAddress.hpp"

extern ObjectAddress newFade, newTypesBkg, newTypes;
extern bool newActive;  // the menu's shown flag

// The help text of the menu.
extern const char* const newTypesHelp;
