// Feeds arbitrary bytes to the Ogg Vorbis open path of the sound loaders, over
// a memory stream. An opened stream has a channel count and a rate, and
// decodes as the stream's fill does, whole frames within the room given.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "AudioOgg.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static unsigned char empty = 0;
    void* bytes = size > 0 ? const_cast<uint8_t*>(data) : static_cast<void*>(&empty);
    std::FILE* stream = fmemopen(bytes, size, "rb");
    if (!stream) return 0;
    OggVorbis_File decoder;
    OggDescription description;
    if (openOgg(stream, &decoder, description) < 0) {
        std::fclose(stream);
        errorString(-1);
        return 0;
    }
    if (description.info == nullptr || description.info->channels < 1 || description.info->rate < 1) std::abort();
    char area[4096];
    for (int fill = 0; fill < 64; ++fill) {
        long got = readFrames(&decoder, area, int(sizeof area));
        if (got == 0) break;
        if (got > long(sizeof area)) std::abort();
    }
    ov_clear(&decoder);
    return 0;
}
