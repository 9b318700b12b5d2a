#include "leaks.hpp"

Leaks leaks;

Leaks::~Leaks() = default;
