// Feeds arbitrary bytes to the TGA reader and its header reader as a file on
// disk. A loaded image holds exactly width x height pixels; a failed one holds none.
#include "Tga.hpp"
#include "image_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzInputFile input(data, size, "tga");
    for (bool headerOnly : {false, true}) {
        ImageData image = headerOnly ? tga.loadHeader(input.path) : tga.load(input.path);
        checkImage(image, headerOnly, true);
    }
    return 0;
}
