// Wavefront OBJ files into meshes of the current level.

#include "level.hpp"

// The reader comes with the OBJ import; until then an OBJ file loads nothing.
bool Level::loadObj(Path path) { return false; }
