// Feeds arbitrary bytes to the texture-library reader as a ".kxt" file, then
// looks up each stored name, which reads the stored file's header from the
// position the directory gives. The directory never holds more entries than
// the file has bytes for.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "services_images.hpp"
#include "textureLibrary.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string file = "/tmp/orrery-fuzz-kxt-" + std::to_string(getpid()) + ".kxt";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return 0;
    if (size > 0) std::fwrite(data, 1, size, out);
    std::fclose(out);

    Path path;
    path.setAbsolute(String(file));
    TextureLibrary libraries;
    if (libraries.loadLibrary(path)) {
        const KXT& library = libraries.libraries.at(0);
        // Each entry takes at least 8 bytes after the 264 before the directory.
        if (library.entryNames.size() != library.entryEnds.size()) std::abort();
        if (size < 264 || library.entryNames.size() > (size - 264) / 8) std::abort();
        if (!libraries.libraryLoaded(path)) std::abort();
        size_t looked = 0;
        for (const String& name : library.entryNames) {
            if (++looked > 32) break;
            ImageData header = libraries.loadHeader(Path(name));
            if (header.data) std::abort();
        }
    }
    std::remove(file.c_str());
    return 0;
}
