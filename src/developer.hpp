#pragma once

// The developer overlay: a small half-transparent picture ("developer.tga"
// from the tools' texture library "developer.kxt") in the top right corner,
// drawn at the end of every plain frame.

#include "developerLibrary.hpp"
#include "os.h"

// False until the texture has been looked for and loaded.
extern bool developerWatermarkInit;
// Its texture name; -1 when the library or the picture is missing.
extern int developerWatermarkId;

// Finds the library ("../tools/", "../../tools/", then the resource folder
// itself), loads it and the picture; a missing library is reported once.
void initDeveloperWatermark();
// Draws the overlay, 5 pixels below the top edge and 5 pixels left of a
// strip rightInset pixels wide along the right edge (the editor's right
// button bar, while it shows); the first call runs initDeveloperWatermark.
// The OpenGL state it sets is left as it is.
void developerWatermark(float rightInset = 0);
