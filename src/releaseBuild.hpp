#pragma once

// The release build of the open project: a folder "../builds/<project>/" (next
// to the resource folder) that runs on its own with "./<project>.exe" started
// in it. It holds a copy of the running engine and of the engine's own files
// from "../tools/", every level of the project with its textures embedded,
// the scripts compiled by tools/kxscompiler.exe, the libraries packed by
// tools/kxtpacker.exe, a start file and the files the project's misc lists
// name. Problems go to the editor's feed as "Build Error: ...". The first
// build makes "../builds". A build that meets any problem leaves no release:
// the folder it made is removed and an earlier release of the project, kept
// aside meanwhile, comes back; a whole one says "Release built in ...".

#include "HelperLibString.hpp"

// Converts one saved level file into its release form: loaded into a
// temporary level and saved with its textures embedded, while the open level
// stays current and visible (an open level without a name is named
// "editorLevel" for good). A level that cannot be loaded or saved is reported.
void developerToRelease(String source, String destination);
// The release build, the Yes action of the build question.
void buildFinal();
