#pragma once

// The scene pass: the level's meshes through the path engine.optimize names
// ("none", "list", "modern", "vbo"), then its other 3D elements and the
// transparent meshes below the water; and the level's static display list.

#include "Containers.hpp"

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
// True while a mirror pass draws the level a second time: the scene pass then
// keeps the mirrored view its caller set instead of loading the camera's, and
// draws the transparent meshes of a level without water (else the frame's own
// transparent call draws them, once).
extern bool mirrorPass;
// True while the head-mounted frame draws the scene for its second eye: the
// particle systems then draw without moving, so that they advance once a frame.
extern bool sceneRepeat;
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
