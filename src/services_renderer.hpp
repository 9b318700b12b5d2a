#pragma once

// Stand-ins for the renderer services that the engine shell and the mouse
// call, with their final names and signatures and the least behaviour: the
// Lua tables exist but are empty, the initialisers succeed and the passes
// draw nothing but the engine's cursor, the level's script shapes, and its
// non-static meshes and instances as plain polygons. The renderer replaces
// this file pair.

#include "ObjectAddress.hpp"

#include "HelperLibString.hpp"

// Lua registrations; each always true.
bool waterScriptInit();

// Initialisers; each always true.
bool waterInit();
bool reflectiveObjectsInit();
bool glowInit();
bool blurInit();

// After removals, reloads and edits: the current level's nonstatic meshes
// build their display lists again.
void drawRefreshAll();

// The frame's passes.
// Seen from the level's camera: the non-static meshes and the instances of
// the current level from their display lists, and its points, 3D lines (then
// the editor's), disks, spheres and boxes that are visible.
void drawLevel();
void drawReflect();
void drawReflectiveObjectsReflect();
void drawReflectiveObjectsBest();
void drawReflectiveObjectsBad();
void drawWaterBest();
void drawWaterBad();
void drawTransparent(float splitY, bool above, bool all);
void drawWidescreenPanel(float fade);
// The 2D overlay in window pixels: the current level's 2D lines and circles,
// then the editor's 2D lines and polygons.
void drawPanels();
// The engine's cursor: a quad of the mouse's cursor size and colour at the
// pointer, textured with its cursor texture, while the mouse's visible and
// virtualCursor flags are both set.
void drawMouse();
// The set-up of 2D drawing in window pixels, which the cursor and the developer
// overlay share. The viewport covers the window; texture and model-view
// matrices are the identity; x runs from 0 at the left edge to width, y from 0
// at the top edge down to minus height.
void windowPixelProjection(float width, float height);
// Blending by source alpha; depth test, lighting, face culling, GPU programs,
// fog, and cube-map and 2D texturing on the first units off; unit 0 active; a
// white ambient light.
void flatDrawingState();
void drawBlur();
void drawGlow();
void drawFramebufferEffect();
void doPicking();

// The renderer's element kinds of a level, as far as the level makes, names
// and lists them.
class Particle {
public:
    String name;
};

class Particle2d {
public:
    String name;
};

class Hair {
public:
    String name;
};
