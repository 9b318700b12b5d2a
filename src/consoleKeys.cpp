#include "consoleKeys.hpp"

#include "ScriptConsole.hpp"
#include "camera.hpp"
#include "keyboardMac.hpp"
#include "level.hpp"

int consoleEye() { return level && level->camera ? level->camera->eye : 0; }

bool consoleTakesKeys() { return console()->visible || (keyboard.tabUp && consoleEye() == 0); }
