/*
 * Defines the shared platform word, which the header's extern declaration makes linkable from
 * other files.
 */
#include "PlatformName.hpp"

const char* const platformName = "linux";
