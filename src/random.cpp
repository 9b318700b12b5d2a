/*
 * Keeps an array of N state words and hands them out one at a time, each scrambled by shifts and
 * masks on the way out. BRandom rebuilds the whole array once it is used up. Random scales one
 * BRandom result and IRandom scales one Random result, so a call to either uses up exactly one
 * word.
 */
#include "random.hpp"

#include <ctime>

TRandomMersenne randomGen(static_cast<long>(std::time(nullptr)));

namespace {

constexpr int M = 175;
constexpr uint32_t MatrixA = 0xE4BD75F5u;
constexpr uint32_t UpperMask = 0xFFF80000u;  // separation point R = 19
constexpr uint32_t LowerMask = 0x0007FFFFu;
constexpr int TemperU = 11, TemperS = 7, TemperT = 15, TemperL = 17;
constexpr uint32_t TemperB = 0x655E5280u, TemperC = 0xFFD58000u;

inline uint32_t twist(uint32_t current, uint32_t next, uint32_t far) {
    const uint32_t v = (current & UpperMask) | (next & LowerMask);
    return far ^ (v >> 1) ^ ((v & 1u) ? MatrixA : 0u);
}

}  // namespace

void TRandomMersenne::RandomInit(long seed) {
    uint32_t s = static_cast<uint32_t>(seed);
    for (int i = 0; i < N; ++i) {
        s = s * 29943829u - 1u;
        mt[i] = s;
    }
    mti = N;
}

uint32_t TRandomMersenne::BRandom() {
    if (mti >= N) {
        // Rebuilt in place, so order matters: up to k = 175 the far word is still an old one, and
        // from k = 176 the index wraps to words already renewed.
        for (int k = 0; k < N - 1; ++k) mt[k] = twist(mt[k], mt[k + 1], mt[(k + M) % N]);
        mt[N - 1] = twist(mt[N - 1], mt[0], mt[M - 1]);
        mti = 0;
    }
    uint32_t y = mt[mti++];
    y ^= y >> TemperU;
    y ^= (y << TemperS) & TemperB;
    y ^= (y << TemperT) & TemperC;
    y ^= y >> TemperL;
    return y;
}

double TRandomMersenne::Random() { return static_cast<double>(BRandom()) * (1.0 / 4294967296.0); }

long TRandomMersenne::IRandom(long min, long max) {
    const double r = Random();
    // The width wraps as 32-bit arithmetic does; unsigned keeps that defined.
    const int32_t width = static_cast<int32_t>(static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1u);
    // The cast drops the fraction: for 1 to 6 the width is 6, and r = 0.5 gives 1 + 3 = 4.
    long v = min + static_cast<int32_t>(r * static_cast<double>(width));
    if (v > max) v = max;
    if (max < min) return -2147483648L;
    return v;
}
