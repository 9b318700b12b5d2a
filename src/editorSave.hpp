#pragma once

// Saving the edited level from the editor.

#include "os.h"

// Saves the current level to path (textures as references to their files, or
// embedded with false) and says so in the feed: "Level saved successfully!",
// or the error "Level save error". True when it was saved.
bool saveLevelHL(Path path, bool references);
