#pragma once

// The developer overlay: a small half-transparent picture ("developer.tga"
// from the tools' texture library "developer.kxt") in the top right corner,
// drawn at the end of every plain frame.

#include "os.h"

// False until the texture has been looked for and loaded.
extern bool developerWatermarkInit;
// Its texture name; -1 when the library or the picture is missing.
extern int developerWatermarkId;

// The library to load: "../tools/developer.kxt", else "../../tools/developer.kxt",
// else "developer.kxt" (relative to the resource folder); when none of them
// exists the alert "Error: developer.kxt not found!" is shown and the last is
// given all the same.
Path developerLibraryPath();
// Loads that library unless it is loaded already; the editor's button icons
// and the overlay's picture are looked up in it.
void loadDeveloperLibrary();

// Finds the library ("../tools/", "../../tools/", then the resource folder
// itself), loads it and the picture; a missing library is reported once.
void initDeveloperWatermark();
// Draws the overlay, 5 pixels below the top edge and 5 pixels left of a
// strip rightInset pixels wide along the right edge (the editor's right
// button bar, while it shows); the first call runs initDeveloperWatermark.
// The OpenGL state it sets is left as it is.
void developerWatermark(float rightInset = 0);
