#pragma once

// What a script's sphere and disk have in common: their placement, their
// resolution and how much of the full turn they cover.

#include "HelperLibString.hpp"
#include "Types.hpp"

class SceneGraphNode;

class RoundShape {
public:
    FloatVector3d position;
    FloatVector3d scale{1, 1, 1};
    FloatVector3d rotation;          // degrees
    FloatVector2d detail{16, 16};    // x: steps around (u), y: steps from pole to pole (v)
    FloatVector2d extent{360, 180};  // x: degrees around (theta), y: degrees from the +y pole (phi)
    bool visible = true;
    bool doubleSided = true;         // every face also wound the other way
    SceneGraphNode* node = nullptr;  // contributes no transform
    String name;

protected:
    // Pushes the modelview matrix and applies T(position)·Rz·Ry·Rx·S(scale).
    void pushTransform() const;
    // The angle around of column j.
    float theta(int j) const;
    // Whether a draw of that many vertices stays within 2^18, as many as a 512 x 512 area has
    // pixels: more could not show apart, and a detail a script sets past it (1e9) would cost the
    // frame minutes. A shape past it draws nothing.
    static bool drawable(double vertices);
};
