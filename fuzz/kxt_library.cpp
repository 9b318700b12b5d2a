// Feeds arbitrary bytes to the texture-library reader as a ".kxt" file, then
// reads each stored file as TextureLibrary::load does before its upload, and
// its header. The directory never holds more entries than the file has bytes
// for, and every stored file read is a sound image record.
#include <cstdint>
#include <cstdlib>

#include "image_file.hpp"
#include "textureLibrary.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzInputFile input(data, size, "kxt");
    TextureLibrary libraries;
    if (!libraries.loadLibrary(input.path)) return 0;
    const KXT& library = libraries.libraries.at(0);
    // Each entry takes at least 8 bytes after the 264 before the directory.
    if (library.entryNames.size() != library.entryEnds.size()) std::abort();
    if (size < 264 || library.entryNames.size() > (size - 264) / 8) std::abort();
    if (library.dataStart > size || library.fileSize != size) std::abort();
    if (!libraries.libraryLoaded(input.path)) std::abort();
    size_t looked = 0;
    for (const String& name : library.entryNames) {
        if (++looked > 32) break;
        ImageData image = libraries.read(Path(name));
        checkImage(image, false, false);
        ImageData header = libraries.loadHeader(Path(name));
        checkImage(header, true, false);
    }
    return 0;
}
