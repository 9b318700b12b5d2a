#pragma once

// Texture libraries (".kxt"): many image files (BMP, TGA, JPEG) packed
// behind a directory of their relative paths: "KXT1", 256 unread bytes, the
// entry count N (u32 at byte 260), then N directory entries (a String record
// naming the stored file, then its u32 end offset counted from the start of
// the data area), then the stored files back to back. Only directories are
// kept in memory; each stored file is read straight out of its library, and
// the library loaded last serves a path that several store.

#include <cstdint>

#include "Containers.hpp"
#include "FileIo.hpp"
#include "HelperLibString.hpp"
#include "os.h"

// The directory of one loaded library.
struct KXT {
    Array<String> entryNames;
    Array<unsigned int> entryEnds;
    // The entry a path finds: the last of that name in the directory.
    Map<String, size_t> entryOf;
    Path libraryPath;
    // Where the data area starts (the end of the directory's bytes in the
    // file) and the file's length when it was read.
    uint64_t dataStart = 0;
    uint64_t fileSize = 0;
};

class TextureLibrary {
public:
    Array<KXT> libraries;

    // True when a library of that path text was loaded (the kind of path is not compared).
    bool libraryLoaded(Path file);
    // Reads a library's directory and appends it; false, with a console
    // line, for a missing file or one that is not a library.
    bool loadLibrary(Path file);
    // A mipmapped texture of a stored file, as Texture::load makes one; its
    // texture name, or -1.
    int load(Path file);
    // A padded texture without mipmaps, as Texture::loadNoMip makes one; its
    // texture name, or -1.
    int loadNoMip(Path file);
    // The header of a stored file; loaded false when no library has it.
    ImageData loadHeader(Path file);
    // The same as texture.info.
    ImageData info(int name);

    // The stored file read into a record, without any texture being made
    // (the read behind load and loadNoMip). No library has it, a name of four
    // characters or fewer, or an entry whose bytes are not in the library as
    // it is now: a new record, loaded false. A kind other than .bmp, .tga and
    // .jpg: error "unknown file type '<last four characters>'", also kept
    // under -1 in texture.
    ImageData read(Path file);
};
extern TextureLibrary textureLibrary;
