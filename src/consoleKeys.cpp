#include "consoleKeys.hpp"

#include "ScriptConsole.hpp"
#include "camera.hpp"
#include "keyboardMac.hpp"
#include "level.hpp"

int consoleEye() { return level && level->camera ? level->camera->eye : 0; }

// Shown at the end of the frame's toggle: the console types the keys of a frame whose tab shows it,
// and none of a frame whose tab hides it (those are the editor's).
bool consoleTakesKeys() { return console()->visible != (keyboard.tabUp && consoleEye() == 0); }
