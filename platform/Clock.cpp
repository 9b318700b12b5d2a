/*
 * Reads time through a replaceable function pointer that is never null, because setting null puts
 * the monotonic system clock back.
 */
#include "Clock.hpp"

#include <ctime>

namespace {

uint64_t monotonicMicroseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
}

MicrosecondSource currentSource = monotonicMicroseconds;

}  // namespace

uint64_t microsecondClock() { return currentSource(); }

void setMicrosecondSource(MicrosecondSource source) { currentSource = source ? source : monotonicMicroseconds; }
