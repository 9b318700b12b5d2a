#pragma once

// The tools' texture library "developer.kxt", which holds the editor's button
// icons and the developer overlay's picture.

#include "os.h"

// The library to load: "../tools/developer.kxt", else "../../tools/developer.kxt",
// else "developer.kxt" (relative to the resource folder); when none of them
// exists the alert "Error: developer.kxt not found!" is shown and the last is
// given all the same.
Path developerLibraryPath();
// Loads that library unless it is loaded already; the editor's button icons
// and the overlay's picture are looked up in it.
void loadDeveloperLibrary();
