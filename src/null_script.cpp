// The Lua face of a null: its entry in the level's obj table, known by its key
// alone (the table has no name field).

#include "null.hpp"
#include "services_level.hpp"
#include "vector_script.hpp"

int Level::luaUpload(NullObject* null) {
    if (!luaObj) return 0;
    Script* host = script();
    LuaType* table = host->add(null->name, luaObj);
    host->add(String("visible"), &null->visible, table);
    addVector(host, "pos", &null->pos, table);
    addVector(host, "rot", &null->rot, table);
    addVector(host, "scale", &null->scale, table);
    return 1;
}
