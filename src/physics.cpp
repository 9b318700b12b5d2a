#include "physics.hpp"

Physics physics;

// The camera's sweep reads the level's collide list itself: nothing to step
// and nothing to keep per mesh here.
void Physics::perframe() {}

int Physics::registerObject(Object*) { return 1; }

int Physics::removeObject(Object*) { return 1; }

int Physics::scriptInit() { return 1; }
