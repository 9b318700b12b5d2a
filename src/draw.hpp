#pragma once

// The scene pass: the level's meshes through the path engine.optimize names
// ("none", "list", "modern", "vbo"), then its other 3D elements and the
// transparent meshes below the water; and the level's static display list.
//
// The state contract of the frame's passes (engine.cpp runs them in order):
// each pass sets for itself what it draws with (the scene pass and the mirrors
// their depth, lighting, culling and camera; the 2D passes flatDrawingState and
// a window projection; the post effects postEffectProjection) and may assume
// only this of what the pass before left: front faces counter-clockwise, the
// model-view matrix current and no OpenGL error pending. Each pass leaves the
// same; the active texture unit is not part of it (each pass picks its own). Debug and sanitizer builds read the error
// flag after each pass (glPassCheck in gl.hpp); the GL tests check the rest there.

#include "Containers.hpp"
#include "framePass.hpp"

class Level;

// Each shape of the list whose visible flag is set, drawn.
template <class Shape>
void drawVisible(const Array<Shape*>& shapes) {
    for (Shape* shape : shapes)
        if (shape->visible) shape->draw();
}

// The static display list is valid; false makes the next "list" pass
// compile it again.
extern bool listBuild;
// The level whose static geometry was compiled last (by "list" or "modern").
extern Level* lastLevel;
// Compiles of the static display list since start (tests count them).
extern unsigned long staticListCompiles;

// The current level, seen from its camera.
void drawLevel();
// Compiles the static display list anew and marks every nonstatic mesh's
// list as due (after removals, reloads, edits and bakes).
void drawRefreshAll();
// The static display list is compiled again by the next "list" pass (after
// a GPU-program reload, whose programs the list may have recorded).
void rebuildLists();
