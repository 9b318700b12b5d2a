#pragma once

// The scene explorer: the current level's scene graph as one text line per
// node over the darkened window, indented by depth; hidden things grey,
// selected ones red, and a click on the line of a mesh, light or null makes it
// the only selected thing. Window "explorer" (ctrl-e).

#include "Containers.hpp"
#include "ObjectAddress.hpp"

extern ObjectAddress explorerFade;
// One line per line index, made as the tree first needs it and kept for the
// run; lines past a tree that shrank keep their text until the window closes.
extern Array<ObjectAddress> explorerPanels;
// Where the next line goes: x 300 at the root and 20 more per depth level; y
// from the top of the window's area (windowTop) down by one line of font 0
// and 2 pixels.
extern float explorerX, explorerY;
extern bool doDrawExplorer;  // the window's shown flag
