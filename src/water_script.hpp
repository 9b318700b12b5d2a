#pragma once

// The Lua table water: direction.x and direction.y (the scroll speed along
// the water's x and z), zBias, fresnel and distort, bound to the water's
// values, and build(), which does nothing.

// Registers the table and sets the scroll direction to (1, 3); true.
bool waterScriptInit();
