#include "draw.hpp"

bool listBuild = false;
Level* lastLevel = nullptr;

void rebuildLists() { listBuild = false; }
