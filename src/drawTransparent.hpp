#pragma once

// The transparent pass: the visible meshes of the level's transparent list,
// blended without depth writes, farthest first. The water height splits them
// between the scene pass (below) and the frame (at or above).

#include "Containers.hpp"

class Object;

// The meshes the current call selected, in transparent-list order.
extern Array<Object*> v;

// all: every selected mesh; else those with position y at or above splitY
// (above) or below it. "none" draws at once, every other engine.optimize
// value from the meshes' display lists.
void drawTransparent(float splitY, bool above, bool all);
// The frame's step after the scene pass: what it left, the meshes at or
// above the water when the level has water, else every one.
void drawTransparentLeft();
// The display lists of the level's transparent meshes that are missing or due.
void buildTransparentList();
