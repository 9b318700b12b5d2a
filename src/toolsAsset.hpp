#pragma once

// The engine's own files (GPU programs, fonts, texture library, the release
// build's programs) live in a "tools" folder beside the game's resource
// folder, or beside the program itself for a game folder anywhere else.

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "os.h"

// Where a file is looked for first: in "../tools/" or in the resource folder
// itself; or only in the tools folders.
enum class ToolsAssetOrder { toolsFolderFirst, resourceFolderFirst, toolsFoldersOnly };

// The tools folders in the order they are searched: "../tools/" and
// "../../tools/" (relative to the resource folder), then the tools folder of
// the build or installation the program belongs to (absolute) when its path
// is known.
Array<Path> toolsFolders();

// Every place a file of that name is looked for, in order: "<name>" in the
// resource folder (first with resourceFolderFirst, after "../../tools/" with
// toolsFolderFirst, never with toolsFoldersOnly) and the name in each of the
// tools folders.
Array<Path> toolsAssetPlaces(const String& name, ToolsAssetOrder order = ToolsAssetOrder::toolsFolderFirst);

// The first of the places that exists. False, with found = "<name>", when
// there is none.
bool findToolsAsset(const String& name, Path& found, ToolsAssetOrder order = ToolsAssetOrder::toolsFolderFirst);

// The message for a file of that name found nowhere: the text given, then
// the places looked in as absolute paths, so that a program copied away from
// its build says where its files should be.
String notFoundIn(const String& message, const String& name, ToolsAssetOrder order = ToolsAssetOrder::toolsFolderFirst);

// A path as a person reads it: a relative one as given, an absolute one whole.
String shownPath(const Path& path);
