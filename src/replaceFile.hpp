#pragma once

// Writing a file so that a failure never leaves a broken file where a good
// one was: the bytes go to a new file beside it, which takes the name only
// once every byte is written and on disk.

#include <cstdio>
#include <functional>
#include <ostream>

#include "HelperLibString.hpp"

// Creates a temporary file in the folder of name, lets write fill it, and
// renames it over name when write returned true and the stream took every
// byte. Otherwise the temporary file goes and name is left as it was. The
// file keeps the permissions of the one it replaces; a name that is a link
// has the file it links to replaced. False when the file could not be
// created, written or renamed, when the file is one we may not write to (a
// read-only file), and when something other than a file (a folder, a device)
// is in the way.
bool replaceFile(const String& name, const std::function<bool(std::ostream& out)>& write);

// The same for a writer on C's stdio: write gets the temporary file open for
// writing and leaves it open; a failed write or close keeps name as it was.
bool replaceFileStdio(const String& name, const std::function<bool(std::FILE* out)>& write);
