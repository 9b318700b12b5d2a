// The Lua prelude: math additions, a next/pairs that follow __next, and the serialisers.
#pragma once

#include <string>

#include "HelperLibString.hpp"

// The prelude's items in their order, each one chunk; the list ends with null.
const char* const* preludeItems();

// The io.output override: relative paths open in resourceFolder, "~" paths in the home
// folder. The folder text is written as a fully escaped literal, so no byte of it can end
// the string or run as code.
String ioOutputOverride(const std::string& resourceFolder);
