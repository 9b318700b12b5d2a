// The Lua face of chain roots and joints: an entry in the level's obj table
// with their pose. Effectors have none.

#include "camera.hpp"
#include "ikchain.hpp"
#include "level.hpp"
#include "vector_script.hpp"

int Level::luaUpload(IkRoot* root) { return publishPose(script(), luaObj, root); }

int Level::luaUpload(IkJoint* joint) { return publishPose(script(), luaObj, joint); }
