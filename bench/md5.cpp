// MD5 over 64 MiB, ours beside OpenSSL's, with the ratio printed at the end. Both digests are
// checked to be the same before anything is timed.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "md5.hpp"
#include "ratio.hpp"

namespace {

// 64 << 20 is 67,108,864 bytes, which fits the unsigned length that ourDigest casts it to.
const size_t dataSize = 64u << 20;

// Filled on the first call and shared from then on. main makes that call for its digest check, and
// both benchmarks fetch the reference ahead of their loops, so generating the bytes is not timed.
const std::vector<unsigned char>& testData() {
    static const std::vector<unsigned char> data = [] {
        std::vector<unsigned char> d(dataSize);
        // The seed must not be zero: shifts and xors of zero give zero, and every byte would be
        // the same.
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

using Digest = std::array<unsigned char, 16>;

// raw_digest hands over an array that is the caller's to free, hence the unique_ptr with delete[].
// All 16 bytes are overwritten by the copy, so digest needs no initial value.
Digest ourDigest(const std::vector<unsigned char>& data) {
    MD5 md5(data.data(), unsigned(data.size()));
    std::unique_ptr<unsigned char[]> raw(md5.raw_digest());
    Digest digest;
    std::copy(raw.get(), raw.get() + digest.size(), digest.begin());
    return digest;
}

Digest openSslDigest(const std::vector<unsigned char>& data) {
    unsigned char bytes[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), bytes, &length, EVP_md5(), nullptr);
    // Zeroed because the copy takes only the bytes reported in length, at most 16.
    Digest digest{};
    std::copy(bytes, bytes + std::min<size_t>(length, digest.size()), digest.begin());
    return digest;
}

void BM_Md5_Orrery(benchmark::State& state) {
    const auto& data = testData();
    for (auto _ : state) benchmark::DoNotOptimize(ourDigest(data));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(dataSize));
}

void BM_Md5_OpenSSL(benchmark::State& state) {
    const auto& data = testData();
    for (auto _ : state) benchmark::DoNotOptimize(openSslDigest(data));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(dataSize));
}

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    if (!sameResult("MD5 over 64 MiB", ourDigest(testData()), openSslDigest(testData()))) return 1;
    return runTimedComparison(argc, argv, "MD5 over 64 MiB", {"Orrery", "BM_Md5_Orrery", BM_Md5_Orrery},
                              {"OpenSSL", "BM_Md5_OpenSSL", BM_Md5_OpenSSL});
}
