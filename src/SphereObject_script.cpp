// The Lua face of a sphere: its entry in the level's obj table.

#include "RoundShape_script.hpp"
#include "SphereObject.hpp"
#include "camera.hpp"
#include "level.hpp"

int Level::luaUpload(Sphere* sphere) { return publishRoundShape(script(), luaObj, sphere); }
