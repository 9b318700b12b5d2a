// Reading a 50 MB WAV file with the engine's reader beside a plain read of the
// same file into memory, with the ratio printed at the end.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../tools/sound_files.hpp"
#include "AudioWav.hpp"
#include "ratio.hpp"
#include "removed_at_exit.hpp"

namespace {

// 50 × 1,048,576 = 52,428,800 bytes, a whole number of the 1 MiB blocks written below, so exactly
// 50 blocks match the size given to the header.
const uint32_t sampleBytes = 50u << 20;

// A 16-bit stereo PCM file of noise, written once per run and removed at exit.
const std::string& wavFile() {
    static const std::string path = [] {
        char name[] = "/tmp/orrery-bench-XXXXXX.wav";
        // The 4 is the length of ".wav", which must follow the X's; the call replaces them in
        // place, so name then holds the real path.
        int fd = mkstemps(name, 4);
        if (fd < 0) return std::string();
        close(fd);
        std::FILE* file = std::fopen(name, "wb");
        const std::string header = soundfile::pcmWavHeader(2, 44100, 16, sampleBytes);
        std::fwrite(header.data(), 1, header.size(), file);
        std::string block(1 << 20, '\0');
        // The xorshift state must start nonzero, since zero would only ever yield zero; it carries
        // on from block to block instead of restarting.
        uint32_t x = 2463534242u;
        for (uint32_t written = 0; written < sampleBytes; written += uint32_t(block.size())) {
            for (char& byte : block) {
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                byte = char(x);
            }
            std::fwrite(block.data(), 1, block.size(), file);
        }
        std::fclose(file);
        return std::string(name);
    }();
    // Constructed after path, so it is destroyed before it, while the string still exists.
    static const RemovedAtExit removal{path};
    return path;
}

void BM_WavReader(benchmark::State& state) {
    // Fetching the path here creates the file before the timed loop starts; the static string
    // keeps the pointer valid.
    const ALbyte* path = reinterpret_cast<const ALbyte*>(wavFile().c_str());
    for (auto _ : state) {
        // Cleared on each pass, so a size left from an earlier read cannot satisfy the check
        // below.
        int format = 0, size = 0, frequency = 0;
        void* data = nullptr;
        char loop = 0;
        alutLoadWAVFile(path, &format, &data, &size, &frequency, &loop);
        if (size != int(sampleBytes)) state.SkipWithError("the reader found no samples");
        benchmark::DoNotOptimize(data);
        std::free(data);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * sampleBytes);
}

void BM_PlainRead(benchmark::State& state) {
    for (auto _ : state) {
        std::FILE* file = std::fopen(wavFile().c_str(), "rb");
        std::fseek(file, 0, SEEK_END);
        // The offset at the end is the whole file's length, header included, so slightly more than
        // sampleBytes is read.
        long size = std::ftell(file);
        std::fseek(file, 0, SEEK_SET);
        void* data = std::malloc(size_t(size));
        size_t got = std::fread(data, 1, size_t(size), file);
        std::fclose(file);
        benchmark::DoNotOptimize(got);
        std::free(data);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * sampleBytes);
}

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    return runTimedComparison(argc, argv, "50 MB WAV", {"reader", "BM_WavReader", BM_WavReader},
                              {"plain read", "BM_PlainRead", BM_PlainRead});
}
