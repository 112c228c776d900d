#pragma once

// The clock and the memory figures the start-up benchmark reads, in the
// driver and in the two programs it times. One file per platform
// (BenchClock_posix.cpp, BenchClock_win.cpp).

#include <cstdint>

namespace startup_bench {

// A monotonic clock shared by all processes of the machine, in nanoseconds:
// CLOCK_MONOTONIC on Linux, the performance counter on Windows.
std::int64_t Now();

// The resident set (the working set on Windows) of this process in KiB, or
// -1 when it cannot be read.
long long ResidentKiB();

// The peak of the resident set (the peak working set on Windows) of this
// process so far in KiB, or -1 when it cannot be read.
long long PeakKiB();

} // namespace startup_bench
