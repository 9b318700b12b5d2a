// Feeds arbitrary bytes to the WAV chunk walk, with and without samples. The
// two walks agree on what they find, and sample memory holds the size plus 31
// bytes, the last 31 zero.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "AudioWav.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static unsigned char empty = 0;
    void* bytes = size > 0 ? const_cast<uint8_t*>(data) : static_cast<void*>(&empty);
    WavContents found[2];
    for (int samples = 0; samples < 2; ++samples) {
        std::FILE* stream = fmemopen(bytes, size, "rb");
        if (!stream) return 0;
        walkWav(stream, samples == 1, found[samples]);
        std::fclose(stream);
    }
    const WavContents& withSamples = found[1];
    if (found[0].size != withSamples.size || found[0].format != withSamples.format ||
        found[0].frequency != withSamples.frequency || found[0].data != nullptr)
        std::abort();
    if (withSamples.size < 0 || size_t(withSamples.size) > size) std::abort();
    if (withSamples.data) {
        unsigned sum = 0;
        for (int i = 0; i < withSamples.size; ++i) sum += withSamples.data[i];
        (void)sum;
        for (int i = 0; i < 31; ++i)
            if (withSamples.data[withSamples.size + i] != 0) std::abort();
        std::free(withSamples.data);
    }
    return 0;
}
