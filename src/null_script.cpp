// The Lua face of a null: its entry in the level's obj table, known by its key
// alone (the table has no name field).

#include "null.hpp"
#include "services_level.hpp"
#include "vector_script.hpp"

int Level::luaUpload(NullObject* null) { return publishPose(script(), luaObj, null); }
