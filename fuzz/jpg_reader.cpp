// Feeds arbitrary bytes to the JPEG reader and its header reader as a file on
// disk. A loaded image holds exactly width x height pixels; a failed decode
// may keep the pixels it made, which must be as many as its sizes say.
#include "image_file.hpp"
#include "jpg.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzInputFile input(data, size, "jpg");
    for (bool headerOnly : {false, true}) {
        ImageData image = headerOnly ? jpg.loadHeader(input.path) : jpg.load(input.path);
        checkImage(image, headerOnly, false);
    }
    return 0;
}
