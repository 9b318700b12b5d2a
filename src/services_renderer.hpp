#pragma once

// Stand-ins for the renderer services that the level store calls, with
// their final names and the least behaviour. The renderer replaces this file
// pair.

#include "ObjectAddress.hpp"

#include "HelperLibString.hpp"

// The renderer's element kinds of a level, as far as the level makes, names
// and lists them.
class Particle {
public:
    String name;
};

class Hair {
public:
    String name;
};
