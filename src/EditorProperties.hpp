#pragma once

// The properties window: window "properties" (ctrl-d, with exactly one mesh
// selected) edits the selected mesh's lightmap width and height (the table
// lmSizes and its file) and its Collide, Static and No Clip flags.
//
// A press on a size field (its box, its rim or its digits) makes it the
// field typed digits go to; enter or any press commits both fields: each side
// becomes the power of two targetPowerOf2 gives and the lightmap-size file is
// written. The overlay's picker runs after the window in a frame, so a press
// on a field first commits and then activates that field. The window's rows
// keep to the area between the button bars.

#include "ObjectAddress.hpp"

extern ObjectAddress propertiesFade;
extern ObjectAddress lmTag, lmTagW, lmTagWBkg, lmTagWBkgTop, lmTagH, lmTagHBkg, lmTagHBkgTop;
extern ObjectAddress propCollide, propCollideBkg, propCollideBkgTop, propCollideChecked;
extern ObjectAddress propStatic, propStaticBkg, propStaticBkgTop, propStaticChecked;
extern ObjectAddress noclip, noclipBkg, noclipBkgTop, noclipChecked;
extern bool propertiesVisible;  // the window's shown flag
// The field typed digits go to; kept while the window is closed.
extern bool lmTagWActive, lmTagHActive;

// The fields' press callbacks.
void setLmTagWActive();
void setLmTagHActive();
// The boxes' release callbacks, on the first selected mesh: the collide flag
// with the level's collide list, flags bit 8 ("Static"), and noclip with flags
// bit 1024.
void toggleCollide();
void toggleStatic();
void toggleNoclip();
