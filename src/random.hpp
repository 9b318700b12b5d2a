#pragma once

// The engine's own pseudo-random generator: a Mersenne Twister with the MT11213A
// parameters (period 2^11213 - 1). randomGen is seeded from the clock, in whole
// seconds, before main runs. Lua's math.random uses the C library instead.

#include <cstdint>

class TRandomMersenne {
public:
    TRandomMersenne() { RandomInit(0); }
    explicit TRandomMersenne(long seed) { RandomInit(seed); }

    // Seeds from the low 32 bits of seed; the first draw regenerates the state.
    void RandomInit(long seed);
    uint32_t BRandom();  // the next 32 random bits
    double Random();     // the next draw in [0, 1)
    // The next draw in [min, max]; -2147483648 when max < min (a draw is still
    // consumed). The interval may hold at most 2^31 - 1 values.
    long IRandom(long min, long max);

    static constexpr int N = 351;

private:
    uint32_t mt[N];
    int mti;  // next state word; N means used up
};

extern TRandomMersenne randomGen;
