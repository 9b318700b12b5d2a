#pragma once

// The UV editor: the side window "uv" (ctrl-u, one object selected) that
// shows the selected mesh's base texture coordinates as blue squares over a
// white frame with the proportions of its diffuse texture, and moves the
// coordinates of its selected triangles with the translate tool.

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "ObjectAddress.hpp"
#include "Types.hpp"

class Object;

struct UvWindow {
    ObjectAddress fade, texturePanel;
    Array<ObjectAddress> points;    // "uvEdges" + vertex index
    Array<ObjectAddress> polygons;  // "uvPolygons" + selection index
    bool visible = false;
    // The uvs kept at the press of a drag under way (editorKept), or -1.
    int dragStart = -1;
    // The tool help the window's own replaced when it took the input.
    String helpBefore;
};
extern UvWindow uvWindow;

// The frame for a texture of w x h pixels, in fractions of the window: its
// longer side (against a 1600 x 1200 reference) at three quarters of the
// window, centred.
struct UvFrame {
    FloatVector2d scale;
    FloatVector2d pos;
};
UvFrame uvFrame(int width, int height);

// The drag of one frame on the three vertices of every listed triangle (a
// triangle listed twice moves twice; one past the mesh's vertices is
// skipped), the mouse's movement in pixels over the frame's drawn size in
// pixels, so that a square follows the pointer: u with the left or the right
// button, v against the movement (v runs down the frame) with the left or the
// middle one. A frame not drawn yet moves nothing.
void dragUvs(Object& mesh, const Array<int>& triangles, FloatVector2d change, FloatVector2d frameSize, bool left,
             bool middle, bool right);
