// MD5 over 64 MiB, ours beside OpenSSL's, with the ratio printed at the end.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "md5.hpp"
#include "ratio.hpp"

namespace {

const size_t dataSize = 64u << 20;

const std::vector<unsigned char>& testData() {
    static const std::vector<unsigned char> data = [] {
        std::vector<unsigned char> d(dataSize);
        uint32_t x = 2463534242u;
        for (auto& byte : d) {  // xorshift: cheap, not compressible
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            byte = static_cast<unsigned char>(x);
        }
        return d;
    }();
    return data;
}

void BM_Md5_Orrery(benchmark::State& state) {
    const auto& data = testData();
    for (auto _ : state) {
        MD5 md5(data.data(), unsigned(data.size()));
        std::unique_ptr<unsigned char[]> raw(md5.raw_digest());
        benchmark::DoNotOptimize(raw[0]);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(dataSize));
}

void BM_Md5_OpenSSL(benchmark::State& state) {
    const auto& data = testData();
    for (auto _ : state) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest[0]);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(dataSize));
}

BENCHMARK(BM_Md5_Orrery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Md5_OpenSSL)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    double ours = 0, theirs = 0;
    if (reporter.times("BM_Md5_Orrery", "BM_Md5_OpenSSL", ours, theirs))
        std::printf("MD5 over 64 MiB: Orrery %.1f ms, OpenSSL %.1f ms, Orrery takes %.2fx OpenSSL's time\n", ours * 1e3,
                    theirs * 1e3, ours / theirs);
    return 0;
}
