#pragma once

#include <string>
#include <vector>

// File-system and process services of the operating-system layer. Every path
// here is already absolute (or relative to the working folder).

// True when the status of the path can be read: a file, a folder or anything else.
bool pathExists(const std::string& path);

// True when the path names a pipe (a FIFO), whose opening to read waits until
// something writes to it.
bool pathIsPipe(const std::string& path);

// Creates one folder (the parent must exist); true when a folder is there afterwards.
bool makeFolder(const std::string& path);

// The entry names of a folder, sorted byte-wise, without "." and "..";
// empty when it cannot be read.
std::vector<std::string> listFolder(const std::string& path);

// Copies a file, or a folder with everything in it. The destination names the
// copy: an existing file is replaced by a whole new one (a program running from
// it and a reader of it keep the file they opened), an existing folder receives
// a copied file under its own name, or the contents of a copied folder. False
// when a read-only file is in the way, when anything
// could not be copied, when the source is missing, or when a folder would be
// copied into itself.
bool copyEntry(const std::string& source, const std::string& destination);

// Runs the program directly (never through a shell) with argv {program,
// argument}, or {program} when the argument is empty, in the given working
// folder (the current one when empty), with standard input from /dev/null.
// Returns what it wrote to standard output and standard error, or "error"
// when it could not be started.
std::string runProgram(const std::string& program, const std::string& argument, const std::string& folder);
