#pragma once

#include <string>

// The folder that holds the game's files: $ORRERY_RESOURCES when set, else the
// current working folder; always absolute and ending in "/".
std::string lookUpResourceFolder();
