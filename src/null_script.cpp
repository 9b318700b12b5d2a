// The Lua face of a null: its entry in the level's obj table, known by its key
// alone (the table has no name field).

#include "level.hpp"
#include "null.hpp"
#include "vector_script.hpp"

int Level::luaUpload(NullObject* null) { return publishPose(script(), luaObj, null); }
