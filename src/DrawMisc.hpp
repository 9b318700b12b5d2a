#pragma once

// The small screen-space and debug drawers: the engine's own cursor, the
// letterbox or pillarbox bars that give the visible picture the aspect of
// engine.widescreen.ratio, and the debug views of the current level (vertex
// normals, bounding boxes, and the implicit elements that have no surface:
// nulls, curves and inverse-kinematics nodes).

#include "ObjectAddress.hpp"

// The cursor: a quad of the mouse's cursor size and colour with its top-left
// corner at the pointer, textured upright with the cursor texture (plain
// without one), drawn in window pixels while the mouse's visible and
// virtualCursor flags are both set.
void drawMouse();

// A bar of the window: its left and top edges (y from 0 at the top down to
// minus the height), width and height.
struct ScreenBar {
    float x, y, w, h;
};
// The two bars of a width x height window for that ratio (visible width /
// visible height): top and bottom when the window is taller than the ratio,
// left and right when it is wider. Together they reach every edge.
struct ScreenBars {
    ScreenBar bar[2];
};
ScreenBars widescreenBars(float width, float height, float ratio);

// Set while the shown editor's view is drawn: it fills the window between the
// editor's own bars, whatever engine.widescreen asks of the game's picture.
extern bool wholeWindowView;

// The bars in black while engine.widescreen.on, outside the editor's view; a
// fade above 0 blends their inner fade pixels from black to clear towards the
// picture.
void drawWidescreenPanel(float fade);

// The debug views the settings ask for, in this order: drawNormals with
// engine.normals, drawBB with engine.drawbb, drawImplicit with
// engine.drawImplicit. Under the level's camera, at the end of its 3D pass.
void drawDebugViews();
// Every mesh of the level draws its vertex normals.
void drawNormals();
// The world bounding boxes of the meshes whose box centre is nearer the camera
// than engine.drawbbDistance (0: any distance) or that engine.drawbbSolo
// names; with a solo name, only that mesh's.
void drawBB();
// Nulls and curves with their own transform, then every implicit element of
// the scene graph under the graph's transform, in dark green.
void drawImplicit();
void drawImplicitCallback(ObjectAddress address);
