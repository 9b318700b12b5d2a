#include "leaks.hpp"

// Made before, and so destroyed after, every other global: image records that
// globals hold release their pixels at exit and count it here.
Leaks leaks __attribute__((init_priority(101)));

Leaks::~Leaks() = default;
