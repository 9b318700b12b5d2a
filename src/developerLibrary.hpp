#pragma once

// The tools' texture library "developer.kxt", which holds the editor's button
// icons and the developer overlay's picture.

#include "os.h"

// The library to load: the first of the places the engine's own files are
// looked for (toolsAsset) that holds "developer.kxt"; when none does, the
// alert "Error: developer.kxt not found!" with the places looked in is shown
// and "developer.kxt" (in the resource folder) is given all the same.
Path developerLibraryPath();
// Loads that library unless it is loaded already; the editor's button icons
// and the overlay's picture are looked up in it.
void loadDeveloperLibrary();
