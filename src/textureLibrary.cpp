#include "textureLibrary.hpp"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <new>

#include "LittleEndian.hpp"
#include "MacOs.hpp"
#include "ScriptConsole.hpp"
#include "StringFunctions.hpp"
#include "Tga.hpp"
#include "bmp.hpp"
#include "boundedStream.hpp"
#include "jpg.hpp"
#include "streamBytes.hpp"
#include "texture.hpp"

TextureLibrary textureLibrary;

namespace {

const std::streamoff countOffset = 260;

// One stored file found by its path: its library, its entry, and the span of
// the library file it occupies.
struct Match {
    const KXT* library = nullptr;
    size_t index = 0;
    uint64_t start = 0;
    uint64_t length = 0;
};

// Names compare exactly; the last library holding the name serves it, with
// its last entry of that name.
Match find(const Array<KXT>& libraries, const String& key) {
    for (size_t i = libraries.size(); i-- > 0;) {
        const auto found = libraries[i].entryOf.find(key);
        if (found != libraries[i].entryOf.end()) return {&libraries[i], found->second};
    }
    return {};
}

// The span of the matched entry, when its end offsets do not go backwards
// and its bytes lie inside the library as it was read.
bool locate(Match& match) {
    const KXT& library = *match.library;
    const uint64_t begin = match.index > 0 ? library.entryEnds[match.index - 1] : 0;
    const uint64_t end = library.entryEnds[match.index];
    if (end < begin || library.dataStart + end > library.fileSize) return false;
    match.start = library.dataStart + begin;
    match.length = end - begin;
    return true;
}

// The library file opened on the matched span; null when the library has
// gone or shrunk since its directory was read.
std::FILE* openStored(const Match& match) {
    const String file = match.library->libraryPath.getAbsolute();
    struct stat info;
    if (stat(file.c_str(), &info) != 0 || static_cast<uint64_t>(info.st_size) < match.start + match.length)
        return nullptr;
    return openBoundedStream(file.c_str(), match.start, match.length);
}

// The stored file's kind, or the failure record kept under -1.
bool knownKind(const String& name, String& kind, ImageData& failure) {
    String stored = name.substr(static_cast<int>(name.size()) - 4);
    kind = stringFunctions.toLower(stored);
    if (kind == ".bmp" || kind == ".tga" || kind == ".jpg") return true;
    failure.error = "unknown file type '" + stored + "'";
    texture.failed(failure);
    return false;
}

// The stored file read with its codec; found tells whether a library holds
// the path under a name long enough to have a kind.
ImageData readMatched(const Array<KXT>& libraries, const Path& file, bool headerOnly, bool& found) {
    Match match = find(libraries, file.getRelative());
    found = match.library && match.library->entryNames[match.index].size() >= 5;
    if (!found) return ImageData();
    const String& name = match.library->entryNames[match.index];
    String kind;
    ImageData failure;
    if (!knownKind(name, kind, failure)) return failure;
    std::FILE* stream = locate(match) ? openStored(match) : nullptr;
    if (!stream) return ImageData();
    const Path path(name);
    return readWithinMemory([&] {
        if (kind == ".bmp")
            return headerOnly ? bmp.loadHeader(stream, path)
                              : bmp.load(stream, path, static_cast<unsigned int>(match.length));
        if (kind == ".tga") return headerOnly ? tga.loadHeader(stream, path) : tga.load(stream, path);
        return headerOnly ? jpg.loadHeader(stream, path) : jpg.load(stream, path);
    });
}

}  // namespace

bool TextureLibrary::libraryLoaded(Path file) {
    for (const KXT& library : libraries)
        if (library.libraryPath == file) return true;
    return false;
}

bool TextureLibrary::loadLibrary(Path file) {
    std::ifstream in;
    openToRead(in, file.getAbsolute());
    if (!in.is_open()) {
        console()->write("error, library file " + file.getAbsolute() + " not found");
        return false;
    }
    char magic[4] = {};
    in.read(magic, 4);
    uint32_t count = 0;
    const bool isLibrary = in.gcount() == 4 && magic[0] == 'K' && magic[1] == 'X' && magic[2] == 'T' &&
                           magic[3] == '1' && in.seekg(countOffset) && readUint32(&in, count);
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
    try {
        for (uint32_t i = 0; i < count; ++i) {
            String name;
            uint32_t end = 0;
            if (!name.read(&in) || !readUint32(&in, end)) break;
            library.entryOf[name] = library.entryNames.size();
            library.entryNames.pushBack(name);
            library.entryEnds.pushBack(end);
        }
    } catch (const std::bad_alloc&) {
        console()->write("error, out of memory reading library file " + file.getRelative());
        return false;
    }
    // A directory cut short keeps the entries it holds; the user learns that
    // the rest are missing.
    if (library.entryNames.size() < count)
        console()->write("error, library file " + file.getRelative() + " holds " +
                         String(static_cast<unsigned long>(library.entryNames.size())) + " of its " +
                         String(static_cast<unsigned int>(count)) + " entries");
    // The data area starts where the directory's bytes ended; a name holding
    // a zero byte does not shift it.
    in.clear();
    const std::streamoff directoryEnd = in.tellg();
    library.dataStart = directoryEnd < 0 ? 0 : static_cast<uint64_t>(directoryEnd);
    const uint64_t left = streamBytesLeft(in);
    library.fileSize = left == UINT64_MAX ? library.dataStart : library.dataStart + left;
    libraries.pushBack(library);
    return true;
}

ImageData TextureLibrary::read(Path file) {
    bool found = false;
    return readMatched(libraries, file, false, found);
}

// A path no library holds gives -1 and leaves the texture table alone.
int TextureLibrary::load(Path file) {
    bool found = false;
    ImageData image = readMatched(libraries, file, false, found);
    return found ? texture.uploadMipmapped(image) : -1;
}

int TextureLibrary::loadNoMip(Path file) {
    bool found = false;
    ImageData image = readMatched(libraries, file, false, found);
    return found ? texture.uploadPadded(image) : -1;
}

ImageData TextureLibrary::loadHeader(Path file) {
    bool found = false;
    return readMatched(libraries, file, true, found);
}

ImageData TextureLibrary::info(int name) { return texture.info(name); }
