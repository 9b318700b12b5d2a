#pragma once

// The engine's text vocabulary: String, the container templates it splits
// into, and the global text conversions stringFunctions.

#include "Containers.hpp"
#include "String.hpp"
#include "StringFunctions.hpp"
