#pragma once

#include <string>

// Names the application's own folder in the per-user data folder.
extern const char* const bundleIdentifier;

// The per-user application-support folder: $XDG_DATA_HOME when it is an
// absolute path, else "~/.local/share" (returned with its "~"). The folder is
// created with all its parents, since a fresh home has none of them.
std::string userDataFolder();

// Creates a folder and every missing parent; true when it exists afterwards.
bool makeFolders(const std::string& absolutePath);
