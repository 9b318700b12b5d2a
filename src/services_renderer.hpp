#pragma once

// Stand-ins for the renderer services that the engine shell and the mouse
// call, with their final names and signatures and the least behaviour: the
// Lua tables exist but are empty, the initialisers succeed and the passes
// draw nothing but the level's script shapes and debug views, and its
// non-static meshes and instances as plain polygons. The renderer replaces
// this file pair.

#include "ObjectAddress.hpp"

#include "HelperLibString.hpp"

// Lua registrations; each always true.
bool waterScriptInit();

// Initialisers; each always true.
bool waterInit();
bool reflectiveObjectsInit();

// The frame's passes.
void drawReflect();
void drawReflectiveObjectsReflect();
void drawReflectiveObjectsBest();
void drawReflectiveObjectsBad();
void drawWaterBest();
void drawWaterBad();
