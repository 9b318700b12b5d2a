#pragma once

// Stand-ins for the scene-model services that are not built yet, with their
// final names and the least behaviour: the fields of a material that the
// mesh update follows and an empty material table. Each goes when its
// component is built.

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "Types.hpp"
#include "UvTransform.hpp"

class Object;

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
