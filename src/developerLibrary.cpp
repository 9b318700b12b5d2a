/*
 * Finds the tools' texture library on each call, but loads it only when the texture library does
 * not report that path as loaded.
 */
#include "developerLibrary.hpp"

#include "textureLibrary.hpp"
#include "toolsAsset.hpp"

Path developerLibraryPath() {
    Path library;
    if (!findToolsAsset("developer.kxt", library))
        os()->error(notFoundIn("Error: developer.kxt not found!", "developer.kxt"));
    return library;
}

void loadDeveloperLibrary() {
    Path library = developerLibraryPath();
    if (!textureLibrary.libraryLoaded(library)) textureLibrary.loadLibrary(library);
}
