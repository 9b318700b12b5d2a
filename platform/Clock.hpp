#pragma once

#include <cstdint>

// Microseconds since an arbitrary point before the program started
// (CLOCK_MONOTONIC): never goes back, unaffected by changes of the wall clock.
uint64_t microsecondClock();

// Tests replace the clock with their own; null restores the system clock.
using MicrosecondSource = uint64_t (*)();
void setMicrosecondSource(MicrosecondSource source);
