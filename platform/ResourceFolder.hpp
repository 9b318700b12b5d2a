#pragma once

#include <string>

// The folder that holds the game's files: $ORRERY_RESOURCES when set, else the
// current working folder; always absolute and ending in "/".
std::string lookUpResourceFolder();

// The absolute path of the running program; empty when it cannot be read.
std::string programFile();

// The "tools" folder beside the running program: that of the build or the
// installation it belongs to, which holds the engine's own assets. Absolute and
// ending in "/"; empty when the program's own path cannot be read.
std::string programToolsFolder();
