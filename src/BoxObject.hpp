#pragma once

// A script's solid box: the cube from -1 to 1 on every axis, scaled and moved,
// never rotated, in one colour.

#include "HelperLibString.hpp"
#include "Types.hpp"

class SceneGraphNode;

class Box {
public:
    Color colour;
    FloatVector3d position;
    FloatVector3d scale;  // zero until a script sets it: nothing shows before
    bool visible = true;
    String name;
    SceneGraphNode* node = nullptr;  // contributes no transform

    void draw();
};
