#pragma once

// Texture libraries (".kxt"): many image files packed behind a directory of
// their relative paths. Only directories are kept in memory; each texture
// made from a library reads its stored file straight out of it.

#include "Containers.hpp"
#include "FileIo.hpp"
#include "HelperLibString.hpp"
#include "os.h"

// The directory of one loaded library: the stored files' relative paths and
// where each ends, counted from the start of the data area.
struct KXT {
    Array<String> entryNames;
    Array<unsigned int> entryEnds;
    Path libraryPath;
};

class TextureLibrary {
public:
    Array<KXT> libraries;

    // Registers the Lua tables texture and image; always true.
    static bool scriptInit();
    // True when a library of that path text was loaded (the kind of path is not compared).
    bool libraryLoaded(Path file);
    // Reads a library's directory and appends it; false, with a console
    // line, for a missing file or one that is not a library.
    bool loadLibrary(Path file);
    // A mipmapped texture of a file stored in a loaded library; its name, or -1.
    int load(Path file);
    // The header of a stored file; loaded false when no library has it.
    ImageData loadHeader(Path file);
};
extern TextureLibrary textureLibrary;
