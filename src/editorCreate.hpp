#pragma once

// The editor's creation actions: each adds an element to the current level
// under the lowest free name made from its base name ("light", "spotlight",
// "cube", "grid", then the base followed by 0, 1, 2 ...) and leaves it the
// selection, and records an undo pair: its deletion, and its creation again
// (for the grid, which the Lua editor.add has no word for, the grid as it was
// made put back, editorKept).

// A point light, or a spot light, at the origin with the light's defaults:
// the only selected thing afterwards.
void addPointLightAction();
void addSpotlightAction();
// A cube of side 2 centred on the origin (36 vertices, each face its own
// sixth of the texture), or a 10 x 10 grid of unit squares in the plane
// y = 0 (600 vertices, the texture once over it), with the level's first
// material ("default" made when the level has none): the only selected mesh
// (selected lights stay), the select-objects tool active, framed, and a line
// on the console.
void addCubeAction();
void addGridAction();
