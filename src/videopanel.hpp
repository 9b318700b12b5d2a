#pragma once

// A video panel of a level, as far as the level makes, names, lists and
// destroys it; its state, drawing and methods come with its own issue.

#include "HelperLibString.hpp"

class VideoPanel {
public:
    String name;
};
