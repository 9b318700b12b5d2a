#pragma once

// A thumbnail grid of a level, as far as the level makes, names, lists and
// destroys it; its state, drawing and methods come with its own issue.

#include "HelperLibString.hpp"

class Thumbnails {
public:
    String name;
};
