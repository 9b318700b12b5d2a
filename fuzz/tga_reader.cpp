// Feeds arbitrary bytes to the TGA reader and its header reader. A loaded
// image holds exactly width x height pixels; a failed one holds none.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Tga.hpp"
#include "leaks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static unsigned char empty = 0;
    void* bytes = size > 0 ? const_cast<uint8_t*>(data) : static_cast<void*>(&empty);
    for (bool headerOnly : {false, true}) {
        std::FILE* stream = fmemopen(bytes, size, "rb");
        if (!stream) return 0;
        ImageData image = headerOnly ? tga.loadHeader(stream, Path()) : tga.load(stream, Path());
        if (image.loaded) {
            const long expected = static_cast<long>(image.width) * image.height * image.bytesPerPixel;
            if (image.dataSize != expected || image.width <= 0 || image.height <= 0) std::abort();
            if (!headerOnly && !image.data) std::abort();
        }
        if (!image.loaded && image.data) std::abort();
        if (image.data) {
            // Every byte is touched, so a short pixel array shows up under the sanitizer.
            unsigned sum = 0;
            for (int i = 0; i < image.dataSize; ++i) sum += image.data[i];
            (void)sum;
            delete[] image.data;
            --leaks[LeakSite::imageDataData];
        }
    }
    return 0;
}
