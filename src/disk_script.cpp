// The Lua face of a disk: its entry in the level's obj table.

#include "RoundShape_script.hpp"
#include "camera.hpp"
#include "disk.hpp"
#include "level.hpp"

int Level::luaUpload(Disk* disk) { return publishRoundShape(script(), luaObj, disk); }
