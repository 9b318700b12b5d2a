#pragma once

// A script's point: one GL point of a given size and colour.

#include "HelperLibString.hpp"
#include "Types.hpp"

class SceneGraphNode;

class Point3d {
public:
    FloatVector3d position;
    Color colour;
    float size = 1;  // the GL point size
    String name;
    bool visible = true;
    SceneGraphNode* node = nullptr;  // contributes no transform

    // Draws whatever the visible flag says: its callers test it.
    void draw();
};
