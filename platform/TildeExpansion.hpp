#pragma once

#include <string>

// "~" alone or "~/..." becomes the home folder ($HOME, else the password
// database's entry) followed by the rest; any other text is returned unchanged.
std::string expandTilde(const std::string& path);

// The current user's home folder, without a trailing "/" (except for "/" itself).
std::string homeFolder();
