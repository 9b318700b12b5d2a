#pragma once

// The scene pass's control of the level's static display list.

class Level;

// The static display list is valid; false makes the next "list" pass
// compile it again.
extern bool listBuild;
// The level whose static geometry was compiled last.
extern Level* lastLevel;

// The static display list is compiled again by the next "list" pass (after
// a GPU-program reload, whose programs the list may have recorded).
void rebuildLists();
