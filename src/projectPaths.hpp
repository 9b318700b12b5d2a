#pragma once

// Texts from the project database and from a project's list files that become
// paths below a project folder or a release folder. Such a text comes from a
// file, so it must not be able to name anything outside those folders.

#include <istream>
#include <string>

#include "HelperLibString.hpp"

// A path below a folder: not empty, relative (no leading "/" or "\" and no
// leading "~"), without a ".." part and without control characters.
bool safeRelativePath(const String& text);
// A project or level name, which is one folder name: a safe relative path
// that holds no "/", "\" or ".".
bool safeName(const String& text);
// Whether path lies inside folder once every link in both is resolved (a
// path that does not exist yet is resolved as far as it exists).
bool staysInside(const std::string& path, const std::string& folder);
// The text with each control character shown as "?", for a message.
String printable(const String& text);

// A project's list of files, one a line: the release build's misc lists, and
// after their "DEST:" line the lists the script compiler and the texture
// packer work through. Empty lines are skipped; every other line goes to
// files when it is a safe relative path, else to refused.
void readPathList(std::istream& in, Array<String>& files, Array<String>& refused);
// One line of a tool's list: its name, the file below the list's folder, and
// the same name below the destination.
struct ListedFile {
    String name;
    std::string source;
    std::string target;
};
// A tool's list file: its first line "DEST:" + destination (relative to the
// working folder), then a path list whose files lie in the list's folder. A
// line whose source or target would lead out of its folder goes to refused.
// False when the file cannot be read or does not begin so.
bool readToolList(const std::string& listFile, String& destination, Array<ListedFile>& files, Array<String>& refused);
