#pragma once

// The editor's and the developer overlay's own files (fonts, texture library)
// live in a "tools" folder beside the game's resource folder, or beside the
// program itself for a game folder anywhere else.

#include "HelperLibString.hpp"
#include "os.h"

// Where a file is looked for first: in "../tools/" or in the resource folder itself.
enum class ToolsAssetOrder { toolsFolderFirst, resourceFolderFirst };

// The first of "../tools/<name>", "../../tools/<name>" and "<name>" (each
// relative to the resource folder; "<name>" first with resourceFolderFirst)
// that exists, else the file in the tools folder of the build or
// installation the program belongs to. False, with found = "<name>", when
// there is none.
bool findToolsAsset(const String& name, Path& found, ToolsAssetOrder order = ToolsAssetOrder::toolsFolderFirst);
