#pragma once

// The project database "projects.dat": plain text, one entry a line, each line
// a key at its very start and the rest of the line as the value, untrimmed.
//   project:<name>      a project (its folder), then its
//   level:<name>        levels, in order, and its
//   mainscript:<file>   main script (also listed with the scripts)
//   script:<file>       a script the release build compiles
//   kxtpacker:<list>    a pack list the release build hands to the packer
//   misc:<list>         a list of project files the release build copies
// Any other line is ignored.

#include <cstddef>
#include <istream>
#include <ostream>

#include "Containers.hpp"
#include "HelperLibString.hpp"

// Project names (each also its folder under the resource folder), per project
// its level names, the open project and level (-1 before one is opened).
struct ProjectDatabase {
    Array<String> projects;
    Array<Array<String>> projectLevels;
    Array<String> mainScripts;
    Array<String> scripts;
    Array<String> kxtpackerEntries;
    Array<String> miscEntries;
    int currentProject = -1;
    int currentLevel = -1;
    // The "script:" entries alone (scripts mixes them with the main scripts),
    // which a rewrite of the database puts back.
    Array<String> scriptEntries;
    // The last read left a line or entries out: a rewrite would lose them.
    bool readInPart = false;

    // "projects.dat" in the working folder: read once at start-up into the
    // fields above, written whole after a project or a level is added (false
    // when it could not be written, or when its read left something out; the
    // old file then stays).
    void loadProjectDatabase();
    bool saveProjectDatabase();
};

// The one database, which the editor holds; the level store reads the open
// project's folder from it.
ProjectDatabase& projectDatabase();

// The file is outside input. A line names a folder or a file, which no path
// longer than Linux's 4096 bytes can; the projects dialog shows a row per
// project and per level, about twenty at a time, so 10,000 entries are far
// more than it can offer to choose from.
const size_t projectDatabaseLineLimit = 4096;
const size_t projectDatabaseEntryLimit = 10000;

// Applies every line of in to the database fields of into, appending. A
// "level:" before any "project:" is ignored; every project gets one main
// script ("" when its block names none); a further "mainscript:" of a block
// is kept as a script entry, so that a rewrite keeps it in scripts. A line
// past the line limit is left out and reading stops at the entry past the
// entry limit (a project's own main script not counted), each with a console
// line, and readInPart is set.
void readProjectDatabase(std::istream& in, ProjectDatabase& into);
// The project blocks (project, levels, main script, an empty line), then the
// script, packer and misc entries, each line ended by a line feed.
void writeProjectDatabase(std::ostream& out, const ProjectDatabase& from);

// Whether currentProject and currentLevel name a project and one of its
// levels (not so before a level has been opened).
bool projectOpen(const ProjectDatabase& e);
