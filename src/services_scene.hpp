#pragma once

// Stand-ins for the scene-model services that are not built yet, with their
// final names and the least behaviour: the fields of a material that the
// mesh update follows, empty Lua tables and no animation or physics. Each goes
// when its component is built.

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "Types.hpp"
#include "UvTransform.hpp"

class Object;

class Animation {
public:
    // Registers the Lua table animation; always true.
    static bool scriptInit();
    // One animation step of the current level.
    static void perframe();
};

// The surface of a level's meshes, as far as the mesh update reads it.
class Material {
public:
    Array<Object*> users;  // the meshes that use it; not owned
    UvTransform uvLightmap;
    UvTransform uvLayers[7];
    bool changed = false;  // something the meshes' display lists depend on changed
};

class MaterialControl {
public:
    // Registers the Lua table material; always true.
    static bool scriptInit();
};

class Physics {
public:
    static bool init();      // always true
    static void perframe();  // does nothing
    // A mesh entered the first or left the last of the collide and physics
    // lists; both do nothing and give 1.
    int registerObject(Object*) { return 1; }
    int removeObject(Object*) { return 1; }
};

extern Physics physics;
