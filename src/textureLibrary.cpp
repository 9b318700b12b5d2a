// Texture libraries (".kxt"): "KXT1", 256 unread bytes, the entry count N
// (u32 at byte 260), then N directory entries (a String record naming the
// stored file's relative path, then its u32 end offset counted from the
// start of the data area), then the stored files back to back.

#include <cstdint>
#include <cstdio>
#include <fstream>

#include "ScriptConsole.hpp"
#include "StringFunctions.hpp"
#include "Tga.hpp"
#include "texture.hpp"
#include "textureLibrary.hpp"

TextureLibrary textureLibrary;

namespace {

const std::streamoff countOffset = 260;
const uint64_t directoryOffset = 264;

bool readU32(std::istream& in, uint32_t& value) {
    unsigned char bytes[4];
    in.read(reinterpret_cast<char*>(bytes), 4);
    if (in.gcount() != 4) return false;
    value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
            static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

struct Match {
    const KXT* library = nullptr;
    size_t index = 0;
};

// Every entry of every library is compared, exactly; the last match wins, so
// the library loaded last serves a path that several store.
Match find(const Array<KXT>& libraries, const String& key) {
    Match match;
    for (const KXT& library : libraries)
        for (size_t i = 0; i < library.entryNames.size(); ++i)
            if (library.entryNames[i] == key) match = {&library, i};
    return match;
}

// The data area follows the directory, whose size the names give.
uint64_t dataStart(const KXT& library) {
    uint64_t start = directoryOffset;
    for (const String& name : library.entryNames) start += static_cast<uint64_t>(name.filesize()) + 4;
    return start;
}

// The library file positioned at the stored file's first byte; null when it
// cannot be opened (moved or deleted since it was loaded).
std::FILE* openStored(const Match& match) {
    const KXT& library = *match.library;
    uint64_t start = dataStart(library) + (match.index > 0 ? library.entryEnds[match.index - 1] : 0);
    std::FILE* file = std::fopen(library.libraryPath.getAbsolute().c_str(), "rb");
    if (!file) return nullptr;
    if (fseeko(file, static_cast<off_t>(start), SEEK_SET) != 0) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

// The kind of a stored file is the end of its name, lower-cased; an unknown
// kind gives the failure record kept under -1.
bool knownKind(const String& name, String& kind, ImageData& failure) {
    String stored = name.substr(static_cast<int>(name.size()) - 4);
    kind = stringFunctions.toLower(stored);
    if (kind == ".bmp" || kind == ".tga" || kind == ".jpg") return true;
    failure.error = "unknown file type '" + stored + "'";
    texture.images[-1] = failure;
    return false;
}

// Reads the matched stored file with its codec. Only TGA can be read so far:
// BMP and JPEG entries give a record that is not loaded.
ImageData readStored(const Match& match, const String& kind, bool headerOnly) {
    const String& name = match.library->entryNames[match.index];
    if (kind != ".tga") return ImageData();
    std::FILE* file = openStored(match);
    if (!file) return ImageData();
    return headerOnly ? tga.loadHeader(file, Path(name)) : tga.load(file, Path(name));
}

}  // namespace

bool TextureLibrary::libraryLoaded(Path file) {
    for (const KXT& library : libraries)
        if (library.libraryPath == file) return true;
    return false;
}

bool TextureLibrary::loadLibrary(Path file) {
    std::ifstream in(file.getAbsolute(), std::ios::binary);
    if (!in.is_open()) {
        console()->write("error, library file " + file.getAbsolute() + " not found");
        return false;
    }
    char magic[4] = {};
    in.read(magic, 4);
    uint32_t count = 0;
    const bool isLibrary = in.gcount() == 4 && magic[0] == 'K' && magic[1] == 'X' && magic[2] == 'T' &&
                           magic[3] == '1' && in.seekg(countOffset) && readU32(in, count);
    if (!isLibrary) {
        console()->write("error, bad file " + file.getRelative() + " ");
        return false;
    }

    // The path is kept as given, so a library named by an absolute path can
    // be reopened for its textures too.
    KXT library;
    library.libraryPath = file;
    // The count comes from the file: entries are read while the file has
    // them, never reserved ahead, so a count beyond the file's end costs nothing.
    for (uint32_t i = 0; i < count; ++i) {
        String name;
        uint32_t end = 0;
        if (!name.read(&in) || !readU32(in, end)) break;
        library.entryNames.pushBack(name);
        library.entryEnds.pushBack(end);
    }
    libraries.pushBack(library);
    return true;
}

int TextureLibrary::load(Path file) {
    Match match = find(libraries, file.getRelative());
    if (!match.library || match.library->entryNames[match.index].size() < 5) return -1;
    String kind;
    ImageData image;
    if (!knownKind(match.library->entryNames[match.index], kind, image)) return -1;
    return texture.uploadMipmapped(readStored(match, kind, false));
}

ImageData TextureLibrary::loadHeader(Path file) {
    Match match = find(libraries, file.getRelative());
    if (!match.library || match.library->entryNames[match.index].size() < 5) return ImageData();
    String kind;
    ImageData failure;
    if (!knownKind(match.library->entryNames[match.index], kind, failure)) return failure;
    return readStored(match, kind, true);
}
