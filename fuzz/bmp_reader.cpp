// Feeds arbitrary bytes to the BMP reader and its header reader as a file on
// disk. A loaded image holds exactly width x height pixels; a failed one holds none.
#include "bmp.hpp"
#include "image_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzInputFile input(data, size, "bmp");
    for (bool headerOnly : {false, true}) {
        ImageData image = headerOnly ? bmp.loadHeader(input.path) : bmp.load(input.path);
        checkImage(image, headerOnly, true);
    }
    return 0;
}
